#include "gui/editor/ParentWindow.h"

#include <cstdint>

#include "gui/toolkit/CFrame.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xutil.h>

#include "gui/toolkit/cairo/X11Frame.h"
#endif

void ParentWindow::resize(CFrame* frame, void* parent, int width, int height) {
  if (parent == nullptr || width <= 0 || height <= 0) return;
#ifdef _WIN32
  (void)frame;
  HWND hwnd = static_cast<HWND>(parent);
  if (IsWindow(hwnd)) SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
#else
  if (frame == nullptr) return;
  auto* x11 = dynamic_cast<X11Frame*>(frame->getPlatformFrame());
  if (x11 == nullptr || x11->getDisplay() == nullptr || x11->isDestroyed()) return;
  // Errors on our own connection are swallowed by the toolkit's handler.
  XResizeWindow(x11->getDisplay(), static_cast<Window>(reinterpret_cast<uintptr_t>(parent)),
                static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(x11->getDisplay());
#endif
}

void ParentWindow::fixSize(CFrame* frame, int width, int height) {
#ifndef _WIN32
  if (frame == nullptr || width <= 0 || height <= 0) return;
  auto* x11 = dynamic_cast<X11Frame*>(frame->getPlatformFrame());
  if (x11 == nullptr || x11->getDisplay() == nullptr || x11->isDestroyed()) return;
  XSizeHints hints{};
  // No minimum: suil's GTK2 wrapper pins its request to the first minimum
  // it sees (Ardour's plug-in window then never follows the strips).
  hints.flags = PMaxSize | PBaseSize;
  hints.max_width = hints.base_width = width;
  hints.max_height = hints.base_height = height;
  XSetWMNormalHints(x11->getDisplay(),
                    static_cast<Window>(reinterpret_cast<uintptr_t>(x11->getNativeHandle())),
                    &hints);
  XFlush(x11->getDisplay());
#else
  (void)frame;
  (void)width;
  (void)height;
#endif
}
