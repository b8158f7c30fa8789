/*
 * Hosts an editor in a Win32 child window: it makes the window, turns its messages into calls on
 * the frame callback, and paints it. Painting goes through a software backing array of one 32-bit
 * value per device pixel of the client area. paint collects the update rectangles, drawBacking has
 * the callback draw each into a RasterDrawContext, and rectangles that context cannot finish are
 * drawn again with Direct2D into a WIC bitmap render target and copied into the backing, which
 * SetDIBitsToDevice then shows. invalidRect, paintInvalid and the seen_, missed_ and pending_
 * flags decide when a repaint is asked for, and the text edit box and popup menu share the same
 * window and target.
 */
#include "gui/toolkit/win32/Win32Frame.h"

#include <d2d1.h>
#include <wincodec.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "gui/toolkit/DeviceScale.h"
#include "gui/toolkit/IPlatformFrameCallback.h"
#include "gui/toolkit/RasterDrawContext.h"
#include "gui/toolkit/SystemScale.h"
#include "gui/toolkit/win32/D2DDrawContext.h"
#include "gui/toolkit/win32/D2DFactories.h"
#include "gui/toolkit/win32/Win32TextEdit.h"
#include "platform/AEffEditor.h"
#include "platform/Utf16.h"

namespace {

// The WIC target's pixels in a rectangle, locked for reading.
struct LockedPixels {
  WICRect area{};
  ComPtr<IWICBitmapLock> lock;
  UINT stride = 0;
  BYTE* bits = nullptr;
};

// Rectangle coordinates are truncated to integers; a null bitmap, a zero or negative width or
// height, or any failing WIC call gives false. The lock held in out keeps bits valid for as long
// as out lives.
bool lockPixels(IWICBitmap* pixels, const CRect& rect, LockedPixels& out) {
  out.area = WICRect{static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                     static_cast<INT>(rect.getWidth()), static_cast<INT>(rect.getHeight())};
  UINT bytes = 0;
  return pixels != nullptr && out.area.Width > 0 && out.area.Height > 0 &&
         SUCCEEDED(pixels->Lock(&out.area, WICBitmapLockRead, out.lock.put())) &&
         SUCCEEDED(out.lock->GetStride(&out.stride)) &&
         SUCCEEDED(out.lock->GetDataPointer(&bytes, &out.bits));
}

const wchar_t kClassName[] = L"ZTKMorvaneFrame";
// Newer than the Windows version the headers are set to.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kDpiChangedAfterParent = 0x02E3;

// Finds the module holding this code, without changing its reference count, so the window class is
// registered and unregistered under the same instance.
HINSTANCE ownModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ownModule), &module);
  return module;
}

// Mouse messages carry Shift and Control in wParam but not Alt, so Alt is read from the key state,
// where a negative value means the key is down.
int32_t modifiers(WPARAM wParam) {
  int32_t bits = 0;
  if (wParam & MK_SHIFT) bits |= kShift;
  if (wParam & MK_CONTROL) bits |= kControl;
  if (GetKeyState(VK_MENU) < 0) bits |= kAlt;
  return bits;
}

// The buttons held during a move or wheel message, read from the same wParam bits.
int32_t held(WPARAM wParam) {
  int32_t bits = 0;
  if (wParam & MK_LBUTTON) bits |= kLButton;
  if (wParam & MK_MBUTTON) bits |= kMButton;
  if (wParam & MK_RBUTTON) bits |= kRButton;
  return bits;
}

// Only the listed keys get a nonzero code; 0 tells handle to send a character instead.
uint8_t virtualKey(WPARAM vk) {
  switch (vk) {
    case VK_BACK: return 1;
    case VK_TAB: return 2;
    case VK_RETURN: return 4;
    case VK_ESCAPE: return 6;
    case VK_SPACE: return 7;
    case VK_END: return 9;
    case VK_HOME: return 10;
    case VK_LEFT: return 11;
    case VK_UP: return 12;
    case VK_RIGHT: return 13;
    case VK_DOWN: return 14;
    case VK_DELETE: return 22;
    default: return 0;
  }
}

}  // namespace

// Frees the frame and gives null when the parent is not a window, Direct2D has no factory, or the
// window cannot be made.
IPlatformFrame* IPlatformFrame::create(IPlatformFrameCallback* callback, const CRect& size,
                                       void* parent, double scale) {
  auto* frame = new Win32Frame(callback, size, scale);
  if (!frame->open(static_cast<HWND>(parent))) {
    delete frame;
    return nullptr;
  }
  return frame;
}

// A zero, negative or NaN scale becomes 1, so the later divisions by scale_ stay defined.
Win32Frame::Win32Frame(IPlatformFrameCallback* callback, const CRect& size, double scale)
    : callback_(callback), size_(size), scale_(scale > 0 ? scale : 1) {}

int Win32Frame::deviceLength(CCoord logical) const {
  return static_cast<int>(devicescale::length(logical, scale_));
}

CRect Win32Frame::toDevice(const CRect& logical) const {
  return devicescale::toDevice(logical, scale_, size_);
}

bool Win32Frame::open(HWND parent) {
  if (parent == nullptr || !IsWindow(parent) || D2DFactories::d2d() == nullptr) return false;
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = ownModule();
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.lpszClassName = kClassName;
  RegisterClassW(&wc);  // fails harmlessly when already registered
  // The window is sized in device pixels, so its size follows scale_ as well as size_.
  hwnd_ =
      CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      0, 0, deviceLength(size_.getWidth()), deviceLength(size_.getHeight()), parent,
                      nullptr, wc.hInstance, nullptr);
  if (hwnd_ == nullptr) return false;
  // The window procedure finds this frame through GWLP_USERDATA; messages sent during
  // CreateWindowExW, before this line, go to DefWindowProcW.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // invalidRect only asks for repaints while seen_ is true, so it has to match the window's state
  // from the start.
  seen_ = drawable();
  return true;
}

Win32Frame::~Win32Frame() {
  // The edit box is detached before the window it lies on is destroyed.
  if (textEdit_ != nullptr) textEdit_->detach();
  target_.reset();
  pixels_.reset();
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    // With the user data cleared, the WM_DESTROY that DestroyWindow sends goes to DefWindowProcW
    // rather than to handle on a frame being torn down.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // A DLL's window classes outlive its unloading; another module loaded at the same
  // base would then create windows whose procedure points into freed code. Fails
  // harmlessly while another frame of this module still has a window.
  UnregisterClassW(kClassName, ownModule());
}

void Win32Frame::invalidRect(const CRect& rect) {
  if (hwnd_ == nullptr) return;
  // Every InvalidateRect is a trip to the window server under Wine: while
  // the window cannot be seen one note is enough, and all of it is made
  // invalid when it can be seen again.
  if (!seen_) {
    missed_ = true;
    return;
  }
  // Logical to device through devicescale, with size_ passed along; a rectangle that comes out
  // empty asks for nothing.
  const CRect d = toDevice(rect);
  if (d.isEmpty()) return;
  RECT r{static_cast<LONG>(d.left), static_cast<LONG>(d.top), static_cast<LONG>(d.right),
         static_cast<LONG>(d.bottom)};
  InvalidateRect(hwnd_, &r, FALSE);
  // pending_ tells the next paintInvalid that an UpdateWindow is worth its trip.
  pending_ = true;
}

void Win32Frame::setSize(const CRect& size) {
  size_ = size;
  resizeWindow();
}

void Win32Frame::setScale(double scale) {
  // Zero, negative and NaN scales are rejected, as is a repeat of the current one, which needs no
  // redraw.
  if (!(scale > 0) || scale == scale_) return;
  scale_ = scale;
  resizeWindow();
  // The same size may still hold pixels drawn at the old scale.
  target_.reset();
  pixels_.reset();
  // blank_ makes the next paint draw the whole client area into the backing, not only the update
  // rectangles.
  blank_ = true;
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
  pending_ = true;
}

void Win32Frame::resizeWindow() {
  if (hwnd_ != nullptr)
    SetWindowPos(hwnd_, nullptr, 0, 0, deviceLength(size_.getWidth()),
                 deviceLength(size_.getHeight()), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void Win32Frame::takeFocus() {
  if (hwnd_ != nullptr) SetFocus(hwnd_);
}

void Win32Frame::paintInvalid() {
  // What is invalid while the window cannot be seen stays invalid: the
  // window system repaints it when the window comes up.
  const bool seen = drawable();
  // Only on the step from hidden to seen, and only if an invalidation was dropped meanwhile, is
  // the whole window invalidated, once.
  if (seen && !seen_ && missed_) {
    missed_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
    pending_ = true;
  }
  seen_ = seen;
  // UpdateWindow asks the window server for the update region even when
  // there is none; what the window system itself invalidates comes as
  // WM_PAINT through the host's message loop.
  if (!seen || !pending_) return;
  pending_ = false;
  UpdateWindow(hwnd_);
}

// A window counts as drawable when it is visible, its top-level window is not minimized, and its
// client area has width and height.
bool Win32Frame::drawable() const {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return false;
  HWND root = GetAncestor(hwnd_, GA_ROOT);
  if (root != nullptr && IsIconic(root)) return false;
  RECT client;
  return GetClientRect(hwnd_, &client) && client.right > 0 && client.bottom > 0;
}

bool Win32Frame::ensureTarget(int width, int height) {
  // Kept only at exactly the same size; any change drops both the target and its WIC bitmap and
  // makes new ones.
  if (target_ && width == targetWidth_ && height == targetHeight_) return true;
  target_.reset();
  pixels_.reset();
  IWICImagingFactory* wic = D2DFactories::wic();
  ID2D1Factory* d2d = D2DFactories::d2d();
  if (wic == nullptr || d2d == nullptr || width <= 0 || height <= 0) return false;
  // The offscreen pictures' own kind of target, so the window shows their pixels.
  const D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties(
      D2D1_RENDER_TARGET_TYPE_SOFTWARE,
      D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
  // The WIC bitmap holds the pixels the render target draws into; lockPixels reads them back from
  // it.
  if (FAILED(wic->CreateBitmap(static_cast<UINT>(width), static_cast<UINT>(height),
                               GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                               pixels_.put())) ||
      FAILED(d2d->CreateWicBitmapRenderTarget(pixels_.get(), props, target_.put()))) {
    target_.reset();
    pixels_.reset();
    return false;
  }
  targetWidth_ = width;
  targetHeight_ = height;
  // A fresh serial tells WicBitmap::bitmapFor that Direct2D bitmaps made for an earlier target
  // must be made again.
  targetSerial_ = D2DDrawContext::newSerial();
  ++targetsMade_;
  return true;
}

bool Win32Frame::drawArea(const CRect* rects, size_t count) {
  D2DDrawContext context(target_.get(), CRect(0, 0, targetWidth_, targetHeight_), targetSerial_);
  context.setScale(scale_);
  context.beginDraw();
  // The callback gets logical rectangles: device (30,0)-(90,60) at scale 1.5 becomes
  // (20,0)-(60,40).
  for (size_t i = 0; i < count; ++i) {
    const CRect& r = rects[i];
    callback_->platformDrawRect(
        &context, CRect(r.left / scale_, r.top / scale_, r.right / scale_, r.bottom / scale_));
  }
  context.endDraw();
  ++direct2DPasses_;
  HRESULT result = context.endResult();
  // loseTarget_ forces the lost-target path once, as if Direct2D had reported it.
  if (loseTarget_) {
    loseTarget_ = false;
    result = static_cast<HRESULT>(D2DERR_RECREATE_TARGET);
  }
  if (SUCCEEDED(result)) return true;
  // Lost or failed: its device bitmaps go with it, and all is drawn anew.
  target_.reset();
  pixels_.reset();
  return false;
}

bool Win32Frame::copyArea(HDC dc, const CRect& rect, int dx, int dy) {
  LockedPixels locked;
  if (!lockPixels(pixels_.get(), rect, locked)) return false;
  const WICRect& area = locked.area;
  const UINT stride = locked.stride;
  const BYTE* bits = locked.bits;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // The DIB is stride/4 pixels wide, so rows line up with the locked memory even when WIC pads
  // them; the negative height makes it top-down, starting at bits.
  info.bmiHeader.biWidth = static_cast<LONG>(stride / 4);
  info.bmiHeader.biHeight = -area.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return SetDIBitsToDevice(dc, area.X + dx, area.Y + dy, static_cast<DWORD>(area.Width),
                           static_cast<DWORD>(area.Height), 0, 0, 0, static_cast<UINT>(area.Height),
                           bits, &info, DIB_RGB_COLORS) != 0;
}

// Must run before BeginPaint, which validates the window and empties its update region; empty when
// there is no region or it cannot be read.
std::vector<CRect> Win32Frame::updateRects() const {
  std::vector<CRect> rects;
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  // A result of NULLREGION or below means an empty region or an error.
  if (region == nullptr || GetUpdateRgn(hwnd_, region.get(), FALSE) <= NULLREGION) return rects;
  // The first call only asks for the size and the second fills the buffer; a size mismatch counts
  // as failure.
  const DWORD bytes = GetRegionData(region.get(), 0, nullptr);
  std::vector<uint8_t> data(bytes);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  if (bytes == 0 || GetRegionData(region.get(), bytes, header) != bytes) return rects;
  const auto* r = reinterpret_cast<const RECT*>(header->Buffer);
  // Regions split into many bands: past a few, one box costs less.
  if (header->rdh.nCount > 8) {
    // Nine rectangles, say, become this one bounding box; eight or fewer are kept as they are.
    const RECT& box = header->rdh.rcBound;
    rects.emplace_back(box.left, box.top, box.right, box.bottom);
    return rects;
  }
  for (DWORD i = 0; i < header->rdh.nCount; ++i)
    rects.emplace_back(r[i].left, r[i].top, r[i].right, r[i].bottom);
  return rects;
}

// A new size zero-fills the backing and sets blank_, since it then holds no picture yet.
void Win32Frame::ensureBacking(int width, int height) {
  if (width == backingWidth_ && height == backingHeight_ && !backing_.empty()) return;
  backing_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  backingWidth_ = width;
  backingHeight_ = height;
  ++backingsMade_;
  blank_ = true;
}

bool Win32Frame::drawBacking(const std::vector<CRect>& rects) {
  std::vector<CRect> left;
  for (const CRect& r : rects) {
    // Each rectangle gets its own raster context over the shared backing, so complete() speaks for
    // that rectangle alone.
    RasterDrawContext context(backing_.data(), backingWidth_, backingHeight_, backingWidth_);
    context.setScale(scale_);
    callback_->platformDrawRect(
        &context, CRect(r.left / scale_, r.top / scale_, r.right / scale_, r.bottom / scale_));
    if (!context.complete()) left.push_back(r);
  }
  if (left.empty()) return true;
  // The target is sized like the backing, so target and backing coordinates are the same device
  // pixels.
  if (!ensureTarget(backingWidth_, backingHeight_) || !drawArea(left.data(), left.size()))
    return false;
  // Each rectangle drawn by Direct2D is copied over what the raster pass left there.
  for (const CRect& r : left) targetToBacking(r);
  return true;
}

bool Win32Frame::targetToBacking(const CRect& rect) {
  LockedPixels locked;
  if (!lockPixels(pixels_.get(), rect, locked)) return false;
  const WICRect& area = locked.area;
  const UINT stride = locked.stride;
  const BYTE* bits = locked.bits;
  // area coordinates index the backing directly, one row of area.Width pixels at a time.
  for (INT y = 0; y < area.Height; ++y)
    std::memcpy(backing_.data() + static_cast<size_t>(area.Y + y) * backingWidth_ + area.X,
                bits + static_cast<size_t>(y) * stride, static_cast<size_t>(area.Width) * 4);
  return true;
}

void Win32Frame::showBacking(HDC dc, const CRect& rect) {
  CRect r(rect);
  // Clamped to the backing first; only the rows from r.top down are then handed over, as a bitmap
  // as wide as the backing, with r.left as the source column.
  r.bound(CRect(0, 0, backingWidth_, backingHeight_));
  if (r.isEmpty()) return;
  const auto top = static_cast<int>(r.top);
  const auto rows = static_cast<int>(r.getHeight());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = backingWidth_;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // From the rectangle's first row, as a bitmap of its rows only.
  SetDIBitsToDevice(
      dc, static_cast<int>(r.left), top, static_cast<DWORD>(r.getWidth()), static_cast<DWORD>(rows),
      static_cast<int>(r.left), 0, 0, static_cast<UINT>(rows),
      backing_.data() + static_cast<size_t>(top) * backingWidth_, &info, DIB_RGB_COLORS);
}

void Win32Frame::paint() {
  // Needles far apart are two thin strips, not the box around both.
  std::vector<CRect> rects = updateRects();
  // BeginPaint validates the whole update region, which is why updateRects was read before it.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client;
  GetClientRect(hwnd_, &client);
  // With no region read, the single paint rectangle from BeginPaint is used instead.
  if (rects.empty())
    rects.emplace_back(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
  if (dc != nullptr && drawable() && client.right > 0 && client.bottom > 0) {
    ensureBacking(client.right, client.bottom);
    // A new copy holds nothing: all of it is drawn, only the invalid part shown.
    const bool whole = blank_;
    if (drawBacking(whole ? std::vector<CRect>{CRect(0, 0, client.right, client.bottom)} : rects)) {
      blank_ = false;
      for (const CRect& r : rects) showBacking(dc, r);
    } else {
      // Nothing is shown on failure; the whole window is invalidated and the backing drawn in full
      // on the next paint.
      blank_ = true;
      InvalidateRect(hwnd_, nullptr, FALSE);
    }
  }
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK Win32Frame::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The handler may close the frame and delete `self`: nothing of it is
  // touched once it has returned.
  return self->handle(message, wParam, lParam);
}

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because WM_DESTROY clears hwnd_ while later cases still need the window.
  HWND hwnd = hwnd_;
  // Mouse messages carry client coordinates in lParam; other cases ignore this value, and the
  // wheel reads its own screen coordinates.
  CPoint where = toLogical(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_SIZE:
      // The target follows at the next paint; nothing of the old size is kept.
      if (LOWORD(lParam) != targetWidth_ || HIWORD(lParam) != targetHeight_) {
        target_.reset();
        pixels_.reset();
      }
      return 0;
    // Returning 1 reports the erase as done, so no background is painted before WM_PAINT draws.
    case WM_ERASEBKGND: return 1;
    case kDpiChanged:  // from a host that passes its own on
      // LOWORD(wParam) is the new DPI: 144 / 96 gives a scale of 1.5.
      callback_->platformSystemScaleChanged(LOWORD(wParam) / 96.0);
      return 0;
    case kDpiChangedAfterParent:  // the host's window moved to a screen of another DPI
      callback_->platformSystemScaleChanged(systemscale::current(hwnd));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      int32_t state = modifiers(wParam);
      if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) state |= kLButton;
      if (message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK) state |= kMButton;
      if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) state |= kRButton;
      if (message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK)
        state |= kDoubleClick;
      // The capture keeps mouse messages coming while the button is held outside the window, so
      // drags continue.
      SetCapture(hwnd);
      callback_->platformOnMouseDown(where, CButtonState(state));
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
      int32_t state = modifiers(wParam);
      // Exactly one button bit is set: that of the button released.
      state |= message == WM_LBUTTONUP ? kLButton : message == WM_MBUTTONUP ? kMButton : kRButton;
      if (GetCapture() == hwnd) ReleaseCapture();
      callback_->platformOnMouseUp(where, CButtonState(state));
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!tracking_) {
        // TME_LEAVE asks for one WM_MOUSELEAVE; tracking_ keeps it from being asked again until
        // that message has come.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      callback_->platformOnMouseMoved(where, CButtonState(held(wParam) | modifiers(wParam)));
      return 0;
    case WM_MOUSELEAVE:
      tracking_ = false;
      callback_->platformOnMouseExited(where, CButtonState(0));
      return 0;
    case WM_MOUSEWHEEL: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Wheel messages give screen coordinates, so they are made client ones before toLogical.
      ScreenToClient(hwnd, &p);
      // One notch of 120 gives 1.0; a finer wheel sending 40 gives about 0.33, and scrolling
      // toward the user is negative.
      const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
      const WPARAM keys = GET_KEYSTATE_WPARAM(wParam);
      callback_->platformOnWheel(toLogical(p.x, p.y), distance,
                                 CButtonState(held(keys) | modifiers(keys)));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      VstKeyCode key{};
      key.virt = virtualKey(wParam);
      // A key with no code of its own is sent as a character, masked to its low 15 bits.
      if (key.virt == 0)
        key.character = static_cast<int32_t>(MapVirtualKeyW(static_cast<UINT>(wParam), 2) & 0x7FFF);
      key.modifier = static_cast<uint8_t>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) |
                                          (GetKeyState(VK_MENU) < 0 ? 2 : 0) |
                                          (GetKeyState(VK_CONTROL) < 0 ? 8 : 0));
      if (message == WM_KEYDOWN) {
        callback_->platformOnKeyDown(key);
      } else {
        callback_->platformOnKeyUp(key);
      }
      return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLOREDIT: {
      LRESULT result = 0;
      // The edit box answers the notifications and color requests it sends its parent; whatever it
      // leaves goes to DefWindowProcW.
      if (textEdit_ != nullptr && textEdit_->handleParentMessage(message, wParam, lParam, &result))
        return result;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_DESTROY:
      if (textEdit_ != nullptr) textEdit_->detach();
      textEdit_ = nullptr;
      // The window is going away: clearing the user data and hwnd_ keeps later messages, the
      // destructor and paints away from it.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

IPlatformTextEdit* Win32Frame::createTextEdit(IPlatformTextEditCallback* callback,
                                              const PlatformTextEditDesc& desc) {
  // Only one edit box at a time, and only on a live window.
  if (textEdit_ != nullptr || hwnd_ == nullptr) return nullptr;
  // The box is a window of its own: it lies over the window's pixels.
  PlatformTextEditDesc onWindow(desc);
  onWindow.rect = toDevice(desc.rect);
  // The area under the box is rendered into a bitmap for the edit box; it is null when that
  // rendering fails.
  GdiObject<HBITMAP> background = renderArea(onWindow.rect);
  auto* edit = new Win32TextEdit(this, callback);
  // Set before create, so the parent messages the box sends while being made already reach it.
  textEdit_ = edit;
  if (!edit->create(hwnd_, onWindow, std::move(background), scale_)) {
    delete edit;
    return nullptr;
  }
  return edit;
}

void Win32Frame::textEditClosed(Win32TextEdit* edit) {
  if (edit == textEdit_) textEdit_ = nullptr;
}

// Draws rect, in device pixels, through Direct2D into the client-sized target and copies it into a
// new bitmap of rect's size whose origin is rect's top-left corner; parts outside the client area
// are left undrawn, and any failure gives null.
GdiObject<HBITMAP> Win32Frame::renderArea(const CRect& rect) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int w = static_cast<int>(rect.getWidth());
  const int h = static_cast<int>(rect.getHeight());
  if (w <= 0 || h <= 0 || !ensureTarget(client.right, client.bottom)) return nullptr;
  CRect inside(rect);
  inside.bound(CRect(0, 0, client.right, client.bottom));
  if (inside.isEmpty() || !drawArea(&inside, 1)) return nullptr;
  const WindowDc screen(GetDC(hwnd_), GdiReleaseDc{hwnd_});
  const MemoryDc areaDc(CreateCompatibleDC(screen.get()));
  GdiObject<HBITMAP> area(CreateCompatibleBitmap(screen.get(), w, h));
  if (area == nullptr) return nullptr;
  HGDIOBJ old = SelectObject(areaDc.get(), area.get());
  const bool ok =
      copyArea(areaDc.get(), inside, -static_cast<int>(rect.left), -static_cast<int>(rect.top));
  // The bitmap is selected out again before the memory DC goes, so it is free to be used
  // elsewhere.
  SelectObject(areaDc.get(), old);
  if (!ok) area.reset();
  return area;
}

bool Win32Frame::popupMenu(const CPoint& where, const std::vector<std::string>& items, int checked,
                           std::function<void(int)> chosen) {
  if (hwnd_ == nullptr || items.empty()) return false;
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return false;
  for (size_t i = 0; i < items.size(); ++i) {
    // Item ids are index plus 1 because TrackPopupMenu returns 0 when nothing is picked; only the
    // item at checked gets a check mark.
    const UINT flags = MF_STRING | (static_cast<int>(i) == checked ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuW(menu, flags, i + 1, utf16::fromUtf8(items[i]).c_str());
  }
  // Logical to device to screen: logical (10,20) at scale 1.5 is client (15,30) before
  // ClientToScreen.
  POINT p{static_cast<LONG>(std::lround(where.x * scale_)),
          static_cast<LONG>(std::lround(where.y * scale_))};
  ClientToScreen(hwnd_, &p);
  // The press that opened the menu holds the capture; the menu takes it.
  if (GetCapture() == hwnd_) ReleaseCapture();
  HWND hwnd = hwnd_;
  const BOOL picked =
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, p.x, p.y, 0,
                     hwnd, nullptr);
  DestroyMenu(menu);
  // The host may have closed the editor while the menu was open.
  if (!IsWindow(hwnd) || GetWindowLongPtrW(hwnd, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(this))
    return true;
  // Id 3 becomes index 2, and 0 for a menu closed with no pick becomes -1; the callback runs only
  // when the frame still owns its window.
  chosen(picked > 0 ? static_cast<int>(picked) - 1 : -1);
  return true;
}
