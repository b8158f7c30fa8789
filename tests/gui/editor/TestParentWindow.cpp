#include "tests/gui/editor/TestParentWindow.h"

#ifdef _WIN32
#include <windows.h>

struct TestParentWindow::Native {
  HWND hwnd = nullptr;
};

namespace {
const wchar_t kClass[] = L"MorvaneTestParent";

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

BOOL CALLBACK countChild(HWND, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}
}  // namespace

TestParentWindow::TestParentWindow(int width, int height, bool mapped) : native_(new Native) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);
  native_->hwnd = CreateWindowExW(0, kClass, L"test parent", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                                  width, height, nullptr, nullptr, wc.hInstance, nullptr);
  if (mapped) show();
}

TestParentWindow::~TestParentWindow() {
  destroy();
  delete native_;
}

bool TestParentWindow::isValid() const { return native_->hwnd != nullptr; }
void* TestParentWindow::handle() const { return native_->hwnd; }

void TestParentWindow::show() {
  if (native_->hwnd == nullptr) return;
  ShowWindow(native_->hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(native_->hwnd);
  pump();
}

void TestParentWindow::destroy() {
  if (native_->hwnd != nullptr) DestroyWindow(native_->hwnd);
  native_->hwnd = nullptr;
  pump();
}

bool TestParentWindow::size(int* width, int* height) const {
  RECT r;
  if (native_->hwnd == nullptr || !GetWindowRect(native_->hwnd, &r)) return false;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return true;
}

int TestParentWindow::childCount() const {
  int n = 0;
  if (native_->hwnd != nullptr)
    EnumChildWindows(native_->hwnd, countChild, reinterpret_cast<LPARAM>(&n));
  return n;
}

bool TestParentWindow::capture(int* width, int* height, std::vector<uint8_t>* rgba) const {
  return false;  // the contact sheet is made on Linux
}

#else
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/X11WindowImage.h"

struct TestParentWindow::Native {
  Display* display = nullptr;
  Window window = 0;
};

TestParentWindow::TestParentWindow(int width, int height, bool mapped) : native_(new Native) {
  native_->display = XOpenDisplay(nullptr);
  if (native_->display == nullptr) return;
  Display* d = native_->display;
  XSetWindowAttributes a{};
  a.background_pixel = BlackPixel(d, DefaultScreen(d));
  a.event_mask = StructureNotifyMask;
  native_->window = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWEventMask, &a);
  XSync(d, False);  // the editor looks for it on a connection of its own
  if (mapped) show();
}

TestParentWindow::~TestParentWindow() {
  destroy();
  if (native_->display != nullptr) XCloseDisplay(native_->display);
  delete native_;
}

bool TestParentWindow::isValid() const { return native_->window != 0; }
void* TestParentWindow::handle() const { return reinterpret_cast<void*>(native_->window); }

void TestParentWindow::show() {
  Display* d = native_->display;
  if (d == nullptr || native_->window == 0) return;
  XMapWindow(d, native_->window);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.window == native_->window) break;
  }
}

void TestParentWindow::destroy() {
  if (native_->display == nullptr || native_->window == 0) return;
  XDestroyWindow(native_->display, native_->window);
  XSync(native_->display, False);
  native_->window = 0;
}

bool TestParentWindow::size(int* width, int* height) const {
  XWindowAttributes a;
  if (native_->window == 0 || XGetWindowAttributes(native_->display, native_->window, &a) == 0)
    return false;
  *width = a.width;
  *height = a.height;
  return true;
}

int TestParentWindow::childCount() const {
  if (native_->window == 0) return 0;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  XSync(native_->display, False);
  if (XQueryTree(native_->display, native_->window, &root, &parent, &children, &n) == 0) return 0;
  if (children != nullptr) XFree(children);
  return static_cast<int>(n);
}

bool TestParentWindow::capture(int* width, int* height, std::vector<uint8_t>* rgba) const {
  int w = 0;
  int h = 0;
  if (!size(&w, &h)) return false;
  XImage* image = settledWindowImage(native_->display, native_->window, 0, 0,
                                     static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (image == nullptr) return false;
  rgba->resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = rgba->data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
      p[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
      p[2] = static_cast<uint8_t>(pixel & image->blue_mask);
      p[3] = 255;
    }
  }
  XDestroyImage(image);
  *width = w;
  *height = h;
  return true;
}

#endif
