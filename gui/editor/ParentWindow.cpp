#include "gui/editor/ParentWindow.h"

#include <cstdint>

#include "gui/toolkit/CFrame.h"

#ifdef _WIN32
#include <windows.h>
#else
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
