/*
 * Provides the host's top-level editor window in two builds selected by _WIN32. One is a Win32
 * pop-up driven with SendInput; the other is an X11 window on its own display connection driven
 * with XTest. In both, the window's native handle becomes the editor's parent, and pointer input
 * is given in window coordinates translated to screen coordinates. Held modifiers are tracked
 * across calls. Text is split by codePoints() and typed through the keyboard layout or a fallback.
 * Screenshots come back as RGBA rows that writePng() encodes with WIC or cairo. Input passes
 * through the window system, so it reaches whatever window lies under the pointer or holds the
 * focus.
 */
#include "tools/host/EditorWindow.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vsthost {
namespace {

// Code points of UTF-8 text; malformed bytes are skipped.
std::vector<uint32_t> codePoints(const std::string& text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    // The lead byte sets how many continuation bytes follow. For é, encoded as C3 A9, C3 matches
    // 110xxxxx, so n = 1; c starts as C3 & 1F = 03 and becomes (03 << 6) | (A9 & 3F) = E9.
    if ((b & 0xE0) == 0xC0) {
      n = 1;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3;
    } else if (b >= 0x80) {
      ++i;
      continue;
    }
    if (i + n >= text.size()) break;  // cut short at the end
    // 0x3F >> n keeps the payload bits of the lead byte: 5 bits for a two-byte sequence, 4 for
    // three bytes and 3 for four bytes.
    uint32_t c = n == 0 ? b : b & (0x3Fu >> n);
    for (size_t k = 1; k <= n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += n + 1;
  }
  return out;
}

}  // namespace
}  // namespace vsthost

#ifdef _WIN32

#include <windows.h>
#include <wincodec.h>

#include "tools/host/FileSystem.h"

namespace vsthost {

// Holds the window handle and the modifier bits currently held down, which reassert() restores
// before each mouse input.
struct EditorWindow::Native {
  HWND hwnd = nullptr;
  int heldModifiers = 0;
};

namespace {

const wchar_t kClassName[] = L"MorvaneVstHostEditor";

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) return 0;  // the session decides when to close
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Sends one mouse event through SendInput. The coordinates and wheel data matter only for the
// flags that use them.
void send(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

const std::pair<EditorWindow::Modifier, int> kModifierKeys[] = {
    {EditorWindow::kShift, VK_SHIFT}, {EditorWindow::kControl, VK_CONTROL}};

// Presses or releases the virtual key of each modifier bit set in `modifiers`, Shift first.
void sendModifiers(int modifiers, bool down) {
  for (const auto& m : kModifierKeys) {
    if ((modifiers & m.first) == 0) continue;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(m.second);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
  }
}

// Wine takes the modifier keys' state from the X server whenever the focus
// or the pointer's window changes, and the X server never saw our keys:
// held keys that went up that way go down again before the next mouse input.
void reassert(int held) {
  // GetAsyncKeyState returns a negative value while the key is down, so a non-negative result for
  // a key we hold marks it as lost.
  int lost = 0;
  for (const auto& m : kModifierKeys)
    if ((held & m.first) != 0 && GetAsyncKeyState(m.second) >= 0) lost |= m.first;
  if (lost != 0) sendModifiers(lost, true);
}

}  // namespace

EditorWindow::EditorWindow() : native_(new Native) {}

EditorWindow::~EditorWindow() {
  destroy();
  delete native_;
}

bool EditorWindow::create(int32_t width, int32_t height, const std::string& title,
                          std::string* error, bool mapped) {
  // The result of RegisterClassW is not checked, so later creates use the class registered by the
  // first.
  WNDCLASSW wc{};
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  RegisterClassW(&wc);
  // The window is a borderless pop-up at the screen's top-left. WS_CLIPCHILDREN keeps painting of
  // this window out of the area of the editor's child window.
  const DWORD style = WS_POPUP | WS_CLIPCHILDREN | (mapped ? WS_VISIBLE : 0);
  native_->hwnd = CreateWindowExW(0, kClassName, fs::widen(title).c_str(), style, 0, 0, width,
                                  height, nullptr, nullptr, wc.hInstance, nullptr);
  if (native_->hwnd == nullptr) {
    if (error) *error = "cannot create a window";
    return false;
  }
  width_ = width;
  height_ = height;
  if (mapped) show();
  return true;
}

void EditorWindow::show() {
  if (native_->hwnd == nullptr) return;
  ShowWindow(native_->hwnd, SW_SHOW);
  // The window is brought to the foreground, so that SendInput's keys go to it, then painted, and
  // its queued messages drained.
  SetForegroundWindow(native_->hwnd);
  UpdateWindow(native_->hwnd);
  pumpEvents();
}

void EditorWindow::hide() {
  if (native_->hwnd == nullptr) return;
  ShowWindow(native_->hwnd, SW_HIDE);
  pumpEvents();
}

bool EditorWindow::querySize(int32_t* width, int32_t* height) const {
  RECT r;
  if (native_->hwnd == nullptr || !GetWindowRect(native_->hwnd, &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

void EditorWindow::destroy() {
  if (native_->hwnd != nullptr) DestroyWindow(native_->hwnd);
  native_->hwnd = nullptr;
  pumpEvents();
}

void* EditorWindow::parentHandle() const { return native_->hwnd; }

void EditorWindow::resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  SetWindowPos(native_->hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
}

void EditorWindow::pumpEvents() {
  MSG msg;
  // Drains every queued message of this thread, not just this window's, including those of any
  // windows the editor created on this thread.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void EditorWindow::moveTo(int32_t x, int32_t y) {
  POINT p{x, y};
  ClientToScreen(native_->hwnd, &p);
  // Coordinates are mapped to 0..65535 across the primary screen with rounding. For example, x =
  // 960 on a 1920-pixel screen gives (960 * 65535 + 960) / 1919 = 32785.
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  // Held modifiers are restored first, because moving the pointer can release them (see reassert).
  reassert(native_->heldModifiers);
  send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (p.x * 65535 + sw / 2) / (sw - 1),
       (p.y * 65535 + sh / 2) / (sh - 1));
}

void EditorWindow::press(Button button) {
  reassert(native_->heldModifiers);
  send(button == kLeft    ? MOUSEEVENTF_LEFTDOWN
       : button == kRight ? MOUSEEVENTF_RIGHTDOWN
                          : MOUSEEVENTF_MIDDLEDOWN);
}

void EditorWindow::release(Button button) {
  reassert(native_->heldModifiers);
  send(button == kLeft    ? MOUSEEVENTF_LEFTUP
       : button == kRight ? MOUSEEVENTF_RIGHTUP
                          : MOUSEEVENTF_MIDDLEUP);
}

void EditorWindow::wheel(int32_t notches) {
  reassert(native_->heldModifiers);
  // Each notch is WHEEL_DELTA, and a negative count gives a negative wheel amount.
  send(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA));
}

void EditorWindow::holdModifiers(int modifiers, bool down) {
  sendModifiers(modifiers, down);
  // The held set is updated after the keys are sent, so reassert() knows what to restore.
  native_->heldModifiers =
      down ? native_->heldModifiers | modifiers : native_->heldModifiers & ~modifiers;
}

void EditorWindow::typeKey(char c) {
  INPUT input[2] = {};
  for (int i = 0; i < 2; ++i) {
    input[i].type = INPUT_KEYBOARD;
    // Only the low byte of VkKeyScanW, the virtual key, is used; the Shift state it reports is
    // dropped.
    input[i].ki.wVk = static_cast<WORD>(VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF);
    input[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(2, input, sizeof(INPUT));
}

namespace {

void sendKey(WORD vk, WORD scan, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
}

}  // namespace

void EditorWindow::typeText(const std::string& utf8) {
  for (uint32_t c : codePoints(utf8)) {
    // Characters beyond the Basic Multilingual Plane get no lookup. A result of -1 also marks
    // characters the layout cannot type.
    const SHORT scan = c < 0x10000 ? VkKeyScanW(static_cast<wchar_t>(c)) : -1;
    if (scan != -1 && c < 0x80) {
      // The layout's own key, with Shift when it needs it.
      const bool shift = (scan & 0x100) != 0;
      if (shift) sendKey(VK_SHIFT, 0, 0);
      sendKey(static_cast<WORD>(scan & 0xFF), 0, 0);
      sendKey(static_cast<WORD>(scan & 0xFF), 0, KEYEVENTF_KEYUP);
      if (shift) sendKey(VK_SHIFT, 0, KEYEVENTF_KEYUP);
      continue;
    }
    // Anything else as Unicode input (VK_PACKET): one or two UTF-16 units.
    std::vector<WORD> units;
    if (c < 0x10000) {
      units.push_back(static_cast<WORD>(c));
    } else {
      // For U+1F600, 0x1F600 - 0x10000 = 0xF600, giving a high unit of 0xD800 + 0x3D = 0xD83D and
      // a low unit of 0xDC00 + 0x200 = 0xDE00.
      units.push_back(static_cast<WORD>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<WORD>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    for (WORD u : units) {
      sendKey(0, u, KEYEVENTF_UNICODE);
      sendKey(0, u, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
    }
  }
}

bool EditorWindow::pressKey(const std::string& name) {
  struct Named {
    const char* name;
    WORD vk;
    bool extended;
  };
  static const Named kKeys[] = {
      {"Return", VK_RETURN, false},  {"Escape", VK_ESCAPE, false}, {"Tab", VK_TAB, false},
      {"BackSpace", VK_BACK, false}, {"Delete", VK_DELETE, true},  {"Left", VK_LEFT, true},
      {"Right", VK_RIGHT, true},     {"Home", VK_HOME, true},      {"End", VK_END, true},
      {"Up", VK_UP, true},           {"Down", VK_DOWN, true}};
  for (const Named& k : kKeys) {
    if (name != k.name) continue;
    // Delete and the navigation keys carry the extended flag, which marks them as the dedicated
    // keys rather than their keypad twins.
    const DWORD extended = k.extended ? KEYEVENTF_EXTENDEDKEY : 0;
    sendKey(k.vk, 0, extended);
    sendKey(k.vk, 0, extended | KEYEVENTF_KEYUP);
    return true;
  }
  return false;
}

bool EditorWindow::screenshot(Screenshot* out) {
  HDC windowDc = GetDC(native_->hwnd);
  HDC memDc = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // A negative height makes the DIB top-down, so its rows come in the same order as the RGBA rows.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memDc, dib);
  const BOOL ok = BitBlt(memDc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
  // GdiFlush ensures the blit has landed in `bits` before they are read.
  GdiFlush();
  if (ok) {
    out->width = width_;
    out->height = height_;
    out->rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    const auto* src = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
      // The DIB's bytes are blue, green, red and unused. They are reordered into RGBA with full
      // alpha.
      out->rgba[i * 4 + 0] = src[i * 4 + 2];
      out->rgba[i * 4 + 1] = src[i * 4 + 1];
      out->rgba[i * 4 + 2] = src[i * 4 + 0];
      out->rgba[i * 4 + 3] = 255;
    }
  }
  // The DCs and the bitmap are released whether or not the copy worked.
  SelectObject(memDc, old);
  DeleteObject(dib);
  DeleteDC(memDc);
  ReleaseDC(native_->hwnd, windowDc);
  return ok != FALSE;
}

uintptr_t EditorWindow::focusWindow() const { return reinterpret_cast<uintptr_t>(GetFocus()); }

uintptr_t EditorWindow::childWindow() const {
  return reinterpret_cast<uintptr_t>(GetWindow(native_->hwnd, GW_CHILD));
}

bool writePng(const std::string& path, const Screenshot& image) {
  // CoUninitialize runs only when CoInitializeEx succeeded, which keeps the two balanced.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  bool ok = false;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  // Each step runs only if the previous one succeeded. The interfaces obtained so far are released
  // below in every case.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromFilename(fs::widen(path).c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) {
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    frame->SetPixelFormat(&format);
    // The frame takes BGRA, so red and blue are swapped back on a copy of the RGBA pixels.
    std::vector<uint8_t> bgra(image.rgba);
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    ok = SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height),
                                      static_cast<UINT>(image.width) * 4,
                                      static_cast<UINT>(bgra.size()), bgra.data())) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  if (frame) frame->Release();
  if (encoder) encoder->Release();
  if (stream) stream->Release();
  if (factory) factory->Release();
  if (com) CoUninitialize();
  return ok;
}

}  // namespace vsthost

#else

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <X11/keysym.h>

#include <cstring>
#include <map>

#include "platform/X11WindowImage.h"

namespace vsthost {

// Each EditorWindow has its own display connection and window. `remapped` records which key code
// each borrowed keysym sits on.
struct EditorWindow::Native {
  Display* display = nullptr;
  Window window = 0;
  // Characters the keyboard map lacks, put on key codes that had nothing;
  // given back when the window goes.
  std::map<KeySym, KeyCode> remapped;
};

EditorWindow::EditorWindow() : native_(new Native) {}

EditorWindow::~EditorWindow() {
  destroy();
  delete native_;
}

bool EditorWindow::create(int32_t width, int32_t height, const std::string& title,
                          std::string* error, bool mapped) {
  // A connection of its own, opened on each create and closed by destroy().
  native_->display = XOpenDisplay(nullptr);
  if (native_->display == nullptr) {
    if (error) *error = "cannot open the X display (is DISPLAY set?)";
    return false;
  }
  Display* d = native_->display;
  const int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, screen);
  // StructureNotifyMask is what lets show() receive the MapNotify it waits for.
  attributes.event_mask = StructureNotifyMask | ExposureMask;
  native_->window = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XStoreName(d, native_->window, title.c_str());
  width_ = width;
  height_ = height;
  if (mapped) show();
  return true;
}

void EditorWindow::show() {
  Display* d = native_->display;
  if (d == nullptr || native_->window == 0) return;
  XMapWindow(d, native_->window);
  // Wait until the window is on screen, so that input and screenshots find it.
  for (;;) {
    XEvent event;
    // Any other event read while waiting is dropped, and the call blocks until the map arrives.
    XNextEvent(d, &event);
    if (event.type == MapNotify && event.xmap.window == native_->window) break;
  }
}

void EditorWindow::hide() {
  Display* d = native_->display;
  if (d == nullptr || native_->window == 0) return;
  XUnmapWindow(d, native_->window);
  // XSync pushes the unmap to the server before the caller continues.
  XSync(d, False);
}

bool EditorWindow::querySize(int32_t* width, int32_t* height) const {
  XWindowAttributes a;
  if (native_->display == nullptr || native_->window == 0 ||
      XGetWindowAttributes(native_->display, native_->window, &a) == 0)
    return false;
  *width = a.width;
  *height = a.height;
  return true;
}

void EditorWindow::destroy() {
  if (native_->display == nullptr) return;
  // Borrowed key codes get NoSymbol back before the connection closes, so their entries in the
  // keyboard map are empty again.
  for (const auto& r : native_->remapped) {
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(native_->display, r.second, 1, &none, 1);
  }
  native_->remapped.clear();
  if (native_->window != 0) XDestroyWindow(native_->display, native_->window);
  XCloseDisplay(native_->display);
  native_->display = nullptr;
  native_->window = 0;
}

// The X window ID, cast to a pointer, is what the editor receives as its parent.
void* EditorWindow::parentHandle() const { return reinterpret_cast<void*>(native_->window); }

void EditorWindow::resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  XResizeWindow(native_->display, native_->window, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(native_->display, False);
}

void EditorWindow::pumpEvents() {
  // Drains the queue and discards every event; nothing here reacts to them.
  while (native_->display != nullptr && XPending(native_->display) > 0) {
    XEvent event;
    XNextEvent(native_->display, &event);
  }
}

void EditorWindow::moveTo(int32_t x, int32_t y) {
  Display* d = native_->display;
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // Window coordinates become root coordinates, because the XTest motion is given in screen space.
  XTranslateCoordinates(d, native_->window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
  XSync(d, False);
}

void EditorWindow::press(Button button) {
  // The Button value is passed directly as the X button number.
  XTestFakeButtonEvent(native_->display, static_cast<unsigned>(button), True, CurrentTime);
  XSync(native_->display, False);
}

void EditorWindow::release(Button button) {
  XTestFakeButtonEvent(native_->display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(native_->display, False);
}

void EditorWindow::wheel(int32_t notches) {
  // Buttons 4 and 5 are the up and down wheel notches, each sent as one press and release. Three
  // notches send three clicks of button 4, and zero notches send none.
  const unsigned button = notches > 0 ? 4 : 5;
  for (int32_t i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    XTestFakeButtonEvent(native_->display, button, True, CurrentTime);
    XTestFakeButtonEvent(native_->display, button, False, CurrentTime);
  }
  XSync(native_->display, False);
}

void EditorWindow::holdModifiers(int modifiers, bool down) {
  Display* d = native_->display;
  for (const auto& m :
       {std::make_pair(kShift, XK_Shift_L), std::make_pair(kControl, XK_Control_L)}) {
    if ((modifiers & m.first) == 0) continue;
    // Uses left Shift and left Control; a modifier missing from the keyboard map is skipped.
    const KeyCode code = XKeysymToKeycode(d, m.second);
    if (code != 0) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  }
  XSync(d, False);
}

void EditorWindow::typeKey(char c) {
  char name[2] = {c, 0};
  // The one-character string is looked up as a keysym name, and Shift is never pressed.
  const KeyCode code = XKeysymToKeycode(native_->display, XStringToKeysym(name));
  XTestFakeKeyEvent(native_->display, code, True, CurrentTime);
  XTestFakeKeyEvent(native_->display, code, False, CurrentTime);
  XSync(native_->display, False);
}

namespace {

// The key code for `sym` and whether Shift is needed for it; 0 if the map
// has no key for it.
KeyCode keyFor(Display* d, KeySym sym, bool* shift) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  *shift = false;
  if (code == 0) return 0;
  int perCode = 0;
  KeySym* syms = XGetKeyboardMapping(d, code, 1, &perCode);
  if (syms != nullptr) {
    *shift = perCode > 1 && syms[0] != sym && syms[1] == sym;
    XFree(syms);
  }
  return code;
}

KeyCode spareKeyCode(Display* d, const std::map<KeySym, KeyCode>& used) {
  int minCode = 0;
  int maxCode = 0;
  XDisplayKeycodes(d, &minCode, &maxCode);
  int perCode = 0;
  KeySym* syms =
      XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
  if (syms == nullptr) return 0;
  KeyCode found = 0;
  // Searches from the highest key code down for one with no keysym in any column that is not
  // already borrowed. Returns 0 when none is left.
  for (int code = maxCode; code >= minCode && found == 0; --code) {
    bool empty = true;
    for (int k = 0; k < perCode; ++k)
      empty = empty && syms[(code - minCode) * perCode + k] == NoSymbol;
    bool taken = false;
    for (const auto& u : used) taken = taken || u.second == code;
    if (empty && !taken) found = static_cast<KeyCode>(code);
  }
  XFree(syms);
  return found;
}

void strike(Display* d, KeyCode code, bool shift) {
  const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
  // Shift goes down before the key and up after it.
  if (shift) XTestFakeKeyEvent(d, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, shiftCode, False, CurrentTime);
}

}  // namespace

void EditorWindow::typeText(const std::string& utf8) {
  Display* d = native_->display;
  for (uint32_t c : codePoints(utf8)) {
    // Latin-1 keysyms are the code points; the rest are Unicode keysyms.
    const KeySym sym = c < 0x100 ? static_cast<KeySym>(c) : static_cast<KeySym>(0x01000000 | c);
    bool shift = false;
    KeyCode code = keyFor(d, sym, &shift);
    // A character that no key produces is put on a spare key code, once per keysym, and that code
    // is reused afterwards. When no spare code is left, the character is skipped.
    if (code == 0) {
      auto it = native_->remapped.find(sym);
      if (it == native_->remapped.end()) {
        const KeyCode spare = spareKeyCode(d, native_->remapped);
        if (spare == 0) continue;
        KeySym mapped = sym;
        XChangeKeyboardMapping(d, spare, 1, &mapped, 1);
        XSync(d, False);
        it = native_->remapped.emplace(sym, spare).first;
      }
      code = it->second;
      // The borrowed code carries the keysym alone in its first column, so no Shift is needed.
      shift = false;
    }
    strike(d, code, shift);
  }
  XSync(d, False);
}

bool EditorWindow::pressKey(const std::string& name) {
  // The accepted names are X keysym names, so XStringToKeysym resolves them directly.
  static const char* const kNames[] = {"Return", "Escape", "Tab", "BackSpace", "Delete", "Left",
                                       "Right",  "Home",   "End", "Up",        "Down"};
  bool known = false;
  for (const char* n : kNames) known = known || name == n;
  if (!known) return false;
  const KeyCode code = XKeysymToKeycode(native_->display, XStringToKeysym(name.c_str()));
  if (code == 0) return false;
  strike(native_->display, code, false);
  XSync(native_->display, False);
  return true;
}

bool EditorWindow::screenshot(Screenshot* out) {
  // The plug-in draws on a connection of its own.
  XImage* image = settledWindowImage(native_->display, native_->window, 0, 0,
                                     static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  if (image == nullptr) return false;
  out->width = width_;
  out->height = height_;
  out->rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  // Scales a channel from its mask to 0..255. With a 5-bit mask, a value of 16 becomes 16 * 255 /
  // 31 = 131.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>(mask == 0 ? 0 : ((pixel >> shift) & mask) * 255 / mask);
  };
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = out->rgba.data() + (static_cast<size_t>(y) * width_ + x) * 4;
      p[0] = channel(pixel, image->red_mask);
      p[1] = channel(pixel, image->green_mask);
      p[2] = channel(pixel, image->blue_mask);
      p[3] = 255;
    }
  }
  XDestroyImage(image);
  return true;
}

uintptr_t EditorWindow::focusWindow() const {
  Window focus = 0;
  int revert = 0;
  // The focus may be any window on the display, not only this one.
  XGetInputFocus(native_->display, &focus, &revert);
  return focus;
}

uintptr_t EditorWindow::childWindow() const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  uintptr_t first = 0;
  if (XQueryTree(native_->display, native_->window, &root, &parent, &children, &count) != 0) {
    // Takes the first child in XQueryTree's bottom-to-top stacking order, or 0 when the window has
    // none.
    if (count > 0) first = children[0];
    if (children != nullptr) XFree(children);
  }
  return first;
}

bool writePng(const std::string& path, const Screenshot& image) {
  // RGB24 stores each pixel as a native-endian 32-bit word with the top byte unused. Pixels are
  // therefore packed as 0xFFRRGGBB and copied whole into rows `stride` bytes apart.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  const int stride = cairo_image_surface_get_stride(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
      const uint32_t px = (0xFFu << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      std::memcpy(data + y * stride + x * 4, &px, 4);
    }
  }
  // mark_dirty tells cairo that the pixel data was written directly before it encodes the image.
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace vsthost

#endif
