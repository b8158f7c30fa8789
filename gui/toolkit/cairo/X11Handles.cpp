#include "gui/toolkit/cairo/X11Handles.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex gDisplaysMutex;
std::vector<Display*> gOwnDisplays;
XErrorHandler gPreviousHandler = nullptr;
bool gHandlerInstalled = false;

int onXError(Display* display, XErrorEvent* event) {
  {
    std::lock_guard<std::mutex> lock(gDisplaysMutex);
    if (std::find(gOwnDisplays.begin(), gOwnDisplays.end(), display) != gOwnDisplays.end())
      return 0;
  }
  return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}

}  // namespace

X11Display openOwnDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gOwnDisplays.push_back(display);
  if (!gHandlerInstalled) {
    gPreviousHandler = XSetErrorHandler(onXError);
    gHandlerInstalled = true;
  }
  return X11Display(display);
}

void X11DisplayClose::operator()(Display* display) const {
  XSync(display, True);
  XCloseDisplay(display);
  // Only now: closing still flushes requests that may fail.
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gOwnDisplays.erase(std::remove(gOwnDisplays.begin(), gOwnDisplays.end(), display),
                     gOwnDisplays.end());
}
