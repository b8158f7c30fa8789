#include "tools/host/EditorWindow.h"

#ifdef _WIN32

#include <windows.h>
#include <wincodec.h>

#include "tools/host/FileSystem.h"

namespace vsthost {

struct EditorWindow::Native {
  HWND hwnd = nullptr;
};

namespace {

const wchar_t kClassName[] = L"MorvaneVstHostEditor";

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) return 0;  // the session decides when to close
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void send(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

EditorWindow::EditorWindow() : native_(new Native) {}

EditorWindow::~EditorWindow() {
  destroy();
  delete native_;
}

bool EditorWindow::create(int32_t width, int32_t height, const std::string& title, std::string* error) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  RegisterClassW(&wc);
  const DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  native_->hwnd = CreateWindowExW(0, kClassName, fs::widen(title).c_str(), style, 0, 0, width, height,
                                  nullptr, nullptr, wc.hInstance, nullptr);
  if (native_->hwnd == nullptr) {
    if (error) *error = "cannot create a window";
    return false;
  }
  width_ = width;
  height_ = height;
  ShowWindow(native_->hwnd, SW_SHOW);
  SetForegroundWindow(native_->hwnd);
  UpdateWindow(native_->hwnd);
  pumpEvents();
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
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void EditorWindow::moveTo(int32_t x, int32_t y) {
  POINT p{x, y};
  ClientToScreen(native_->hwnd, &p);
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (p.x * 65535 + sw / 2) / (sw - 1),
       (p.y * 65535 + sh / 2) / (sh - 1));
}

void EditorWindow::press(Button button) {
  send(button == kLeft ? MOUSEEVENTF_LEFTDOWN : button == kRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_MIDDLEDOWN);
}

void EditorWindow::release(Button button) {
  send(button == kLeft ? MOUSEEVENTF_LEFTUP : button == kRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_MIDDLEUP);
}

void EditorWindow::wheel(int32_t notches) {
  send(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA));
}

void EditorWindow::typeKey(char c) {
  INPUT input[2] = {};
  for (int i = 0; i < 2; ++i) {
    input[i].type = INPUT_KEYBOARD;
    input[i].ki.wVk = static_cast<WORD>(VkKeyScanW(static_cast<wchar_t>(c)) & 0xFF);
    input[i].ki.dwFlags = i == 0 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(2, input, sizeof(INPUT));
}

bool EditorWindow::screenshot(Screenshot* out) {
  HDC windowDc = GetDC(native_->hwnd);
  HDC memDc = CreateCompatibleDC(windowDc);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memDc, dib);
  const BOOL ok = BitBlt(memDc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY);
  GdiFlush();
  if (ok) {
    out->width = width_;
    out->height = height_;
    out->rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    const auto* src = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < static_cast<size_t>(width_) * height_; ++i) {
      out->rgba[i * 4 + 0] = src[i * 4 + 2];
      out->rgba[i * 4 + 1] = src[i * 4 + 1];
      out->rgba[i * 4 + 2] = src[i * 4 + 0];
      out->rgba[i * 4 + 3] = 255;
    }
  }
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
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  bool ok = false;
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapEncoder* encoder = nullptr;
  IWICBitmapFrameEncode* frame = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromFilename(fs::widen(path).c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)))) {
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    frame->SetPixelFormat(&format);
    std::vector<uint8_t> bgra(image.rgba);
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    ok = SUCCEEDED(frame->WritePixels(static_cast<UINT>(image.height), static_cast<UINT>(image.width) * 4,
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

#include <cstring>

namespace vsthost {

struct EditorWindow::Native {
  Display* display = nullptr;
  Window window = 0;
};

EditorWindow::EditorWindow() : native_(new Native) {}

EditorWindow::~EditorWindow() {
  destroy();
  delete native_;
}

bool EditorWindow::create(int32_t width, int32_t height, const std::string& title, std::string* error) {
  native_->display = XOpenDisplay(nullptr);
  if (native_->display == nullptr) {
    if (error) *error = "cannot open the X display (is DISPLAY set?)";
    return false;
  }
  Display* d = native_->display;
  const int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(d, screen);
  attributes.event_mask = StructureNotifyMask | ExposureMask;
  native_->window = XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XStoreName(d, native_->window, title.c_str());
  XMapWindow(d, native_->window);
  // Wait until the window is on screen: the plug-in's child needs a viewable parent.
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MapNotify && event.xmap.window == native_->window) break;
  }
  width_ = width;
  height_ = height;
  return true;
}

void EditorWindow::destroy() {
  if (native_->display == nullptr) return;
  if (native_->window != 0) XDestroyWindow(native_->display, native_->window);
  XCloseDisplay(native_->display);
  native_->display = nullptr;
  native_->window = 0;
}

void* EditorWindow::parentHandle() const { return reinterpret_cast<void*>(native_->window); }

void EditorWindow::resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  XResizeWindow(native_->display, native_->window, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(native_->display, False);
}

void EditorWindow::pumpEvents() {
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
  XTranslateCoordinates(d, native_->window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
  XSync(d, False);
}

void EditorWindow::press(Button button) {
  XTestFakeButtonEvent(native_->display, static_cast<unsigned>(button), True, CurrentTime);
  XSync(native_->display, False);
}

void EditorWindow::release(Button button) {
  XTestFakeButtonEvent(native_->display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(native_->display, False);
}

void EditorWindow::wheel(int32_t notches) {
  const unsigned button = notches > 0 ? 4 : 5;
  for (int32_t i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    XTestFakeButtonEvent(native_->display, button, True, CurrentTime);
    XTestFakeButtonEvent(native_->display, button, False, CurrentTime);
  }
  XSync(native_->display, False);
}

void EditorWindow::typeKey(char c) {
  char name[2] = {c, 0};
  const KeyCode code = XKeysymToKeycode(native_->display, XStringToKeysym(name));
  XTestFakeKeyEvent(native_->display, code, True, CurrentTime);
  XTestFakeKeyEvent(native_->display, code, False, CurrentTime);
  XSync(native_->display, False);
}

bool EditorWindow::screenshot(Screenshot* out) {
  XImage* image = XGetImage(native_->display, native_->window, 0, 0, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  out->width = width_;
  out->height = height_;
  out->rgba.resize(static_cast<size_t>(width_) * height_ * 4);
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
    if (count > 0) first = children[0];
    if (children != nullptr) XFree(children);
  }
  return first;
}

bool writePng(const std::string& path, const Screenshot& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  const int stride = cairo_image_surface_get_stride(surface);
  uint8_t* data = cairo_image_surface_get_data(surface);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
      const uint32_t px = (0xFFu << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      std::memcpy(data + y * stride + x * 4, &px, 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace vsthost

#endif
