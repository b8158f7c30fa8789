/*
 * Runs a native single-line EDIT box in place of a control. create makes the window and swaps in
 * editProc, keeping the old window procedure and the GDI objects it owns as window properties, and
 * puts this object in GWLP_USERDATA. The parent passes WM_CTLCOLOREDIT and EN_CHANGE to
 * handleParentMessage. Enter, Tab, Escape or loss of focus call end, whose callback deletes the
 * object. The destructor clears USERDATA, and while it runs inside editProc it posts kDestroyLater
 * so that the window is not destroyed in the middle of one of its own messages.
 */
#include "gui/toolkit/win32/Win32TextEdit.h"

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/IPlatformTextEditCallback.h"
#include "gui/toolkit/Utf8Text.h"
#include "gui/toolkit/win32/Win32Frame.h"

namespace {

// Property names on the box: the replaced window procedure, and the GDI objects it owns until
// WM_NCDESTROY.
const wchar_t kOldProc[] = L"ZTKMorvaneEditProc";
const wchar_t kOwnFont[] = L"ZTKMorvaneEditFont";
const wchar_t kOwnBrush[] = L"ZTKMorvaneEditBrush";
const wchar_t kOwnBitmap[] = L"ZTKMorvaneEditBitmap";
// Posted by the destructor when it runs inside editProc; editProc destroys the window once this
// message arrives.
const UINT kDestroyLater = WM_APP + 0x2A1;

// Depth of our handling inside the box's own messages.
int gInEditProc = 0;

// The module that holds this code, found from this function's address without changing its
// reference count; the box is created with it as its instance.
HINSTANCE ownModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ownModule), &module);
  return module;
}

std::wstring wide(const std::string& utf8Text) {
  const std::u16string units = utf8::toUtf16(utf8Text);
  return std::wstring(units.begin(), units.end());
}

// Each owned object is removed and deleted; a name that was never set yields null and is skipped.
void freeOwned(HWND hwnd) {
  for (const wchar_t* name : {kOwnFont, kOwnBrush, kOwnBitmap}) {
    if (HANDLE h = RemovePropW(hwnd, name)) DeleteObject(static_cast<HGDIOBJ>(h));
  }
}

}  // namespace

Win32TextEdit::Win32TextEdit(Win32Frame* frame, IPlatformTextEditCallback* callback)
    : frame_(frame), callback_(callback) {}

bool Win32TextEdit::create(HWND parent, const PlatformTextEditDesc& desc,
                           GdiObject<HBITMAP> background, double scale) {
  parent_ = parent;
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT;
  if (desc.align == kCenterText) style = (style & ~ES_LEFT) | ES_CENTER;
  if (desc.align == kRightText) style = (style & ~ES_LEFT) | ES_RIGHT;
  const RECT r{static_cast<LONG>(desc.rect.left), static_cast<LONG>(desc.rect.top),
               static_cast<LONG>(desc.rect.right), static_cast<LONG>(desc.rect.bottom)};
  hwnd_ = CreateWindowExW(0, L"EDIT", L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          parent, nullptr, ownModule(), nullptr);
  if (hwnd_ == nullptr) return false;
  // SetWindowLongPtrW returns the previous procedure, so editProc can chain to it and put it back
  // at WM_NCDESTROY. Until USERDATA is set on the next line, editProc sees a null self and only
  // chains.
  SetPropW(hwnd_, kOldProc,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editProc))));
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  HFONT font = static_cast<HFONT>(desc.nativeFont);
  if (font == nullptr && desc.font != nullptr) {
    LOGFONTW lf{};
    // A negative height asks for the character height in pixels: size 12 at scale 1.5 gives -18.
    lf.lfHeight = -static_cast<LONG>(desc.font->getSize() * scale);
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynW(lf.lfFaceName, wide(desc.font->getName()).c_str(), LF_FACESIZE);
    font = CreateFontIndirectW(&lf);
    // Only a font made here is owned and freed with the window; desc.nativeFont stays with whoever
    // gave it.
    if (font != nullptr) SetPropW(hwnd_, kOwnFont, font);
  }
  if (font != nullptr) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (background != nullptr) {
    // The pattern brush paints this bitmap behind the text; both are freed by freeOwned when the
    // window goes.
    HBITMAP bitmap = background.release();  // the window's from here on
    SetPropW(hwnd_, kOwnBitmap, bitmap);
    brush_ = CreatePatternBrush(bitmap);
    if (brush_ != nullptr) SetPropW(hwnd_, kOwnBrush, brush_);
  }
  color_ = RGB(desc.textColor.red, desc.textColor.green, desc.textColor.blue);

  SendMessageW(hwnd_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(desc.maxChars), 0);
  SetWindowTextW(hwnd_, wide(desc.text).c_str());
  // Selects all the text, so typing replaces it.
  SendMessageW(hwnd_, EM_SETSEL, 0, -1);
  SetFocus(hwnd_);
  return true;
}

Win32TextEdit::~Win32TextEdit() {
  // The frame is told even when create failed and there is no window.
  if (frame_ != nullptr) frame_->textEditClosed(this);
  if (hwnd_ == nullptr) return;
  // This has to happen before the focus moves: SetFocus sends the box WM_KILLFOCUS, and with
  // USERDATA cleared editProc no longer calls end on an object that is being destroyed.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);  // no callbacks from here on
  if (GetFocus() == hwnd_ && parent_ != nullptr) SetFocus(parent_);
  ShowWindow(hwnd_, SW_HIDE);
  // Above zero, the delete came from end inside editProc and the box is still handling a message,
  // so destruction waits for the posted message.
  if (gInEditProc > 0) {
    PostMessageW(hwnd_, kDestroyLater, 0, 0);
  } else {
    DestroyWindow(hwnd_);
  }
}

// The frame's child window goes with the frame, so the destructor finds no window to destroy and
// no frame to tell.
void Win32TextEdit::detach() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  frame_ = nullptr;
}

std::string Win32TextEdit::getText() const {
  if (hwnd_ == nullptr) return std::string();
  const int n = GetWindowTextLengthW(hwnd_);
  // One more than the length, for the terminating zero GetWindowTextW writes.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(hwnd_, &text[0], n + 1);
  // Keeps only the characters actually copied; a failure (0) gives empty text.
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  const std::u16string units(text.begin(), text.end());
  return utf8::fromUtf16(units);
}

bool Win32TextEdit::handleParentMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT* result) {
  // Both messages carry the control's window in lParam, so messages about other controls are left
  // to the caller.
  if (hwnd_ == nullptr || reinterpret_cast<HWND>(lParam) != hwnd_) return false;
  if (message == WM_CTLCOLOREDIT) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, color_);
    SetBkMode(dc, TRANSPARENT);
    *result = reinterpret_cast<LRESULT>(brush_ != nullptr ? brush_ : GetStockObject(WHITE_BRUSH));
    return true;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    // Each change sends the whole current text.
    if (callback_ != nullptr) callback_->platformTextEditChanged(getText());
    *result = 0;
    return true;
  }
  return false;
}

// The callback may delete this object, so nothing of it may be touched afterwards; editProc
// returns straight away.
void Win32TextEdit::end(bool commit) {
  // The receiver deletes this object.
  if (callback_ != nullptr) callback_->platformTextEditEnded(commit);
}

LRESULT CALLBACK Win32TextEdit::editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both are read on every message, since the destructor can clear USERDATA between two messages.
  auto oldProc = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProc));
  auto* self = reinterpret_cast<Win32TextEdit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_GETDLGCODE:
      // Hosts that run a dialog manager must not take Enter, Tab, Escape.
      return CallWindowProcW(oldProc, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // Enter and Tab commit and Escape cancels; the key is swallowed. The depth counter makes a
      // delete done inside end post kDestroyLater.
      if (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE) {
        if (self != nullptr) {
          ++gInEditProc;
          self->end(wParam != VK_ESCAPE);
          --gInEditProc;
        }
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\t' || wParam == 0x1B) return 0;  // no beep
      break;
    case WM_KILLFOCUS: {
      // The class procedure handles the focus loss first; the edit then ends with its text
      // committed.
      const LRESULT result = CallWindowProcW(oldProc, hwnd, message, wParam, lParam);
      if (self != nullptr) {
        ++gInEditProc;
        self->end(true);
        --gInEditProc;
      }
      return result;
    }
    case kDestroyLater: DestroyWindow(hwnd); return 0;
    case WM_NCDESTROY:
      // The old procedure and its property are restored before the final chained call, so nothing
      // after this reaches editProc, and the owned GDI objects are freed as the window goes.
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
      RemovePropW(hwnd, kOldProc);
      freeOwned(hwnd);
      return CallWindowProcW(oldProc, hwnd, message, wParam, lParam);
    default: break;
  }
  return CallWindowProcW(oldProc, hwnd, message, wParam, lParam);
}
