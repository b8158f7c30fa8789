/*
 * Keeps a list of the plug-in's own Display connections, each with a count of the X errors it has
 * had, and installs one process-wide Xlib error handler the first time a connection is opened. The
 * handler counts errors on listed connections and returns, and passes errors on any other
 * connection to whatever handler was installed before. openOwnDisplay adds a connection,
 * ownDisplayErrors reads its count, and the deleter removes it only after the connection is
 * closed. One mutex guards the list.
 */
#include "gui/toolkit/cairo/X11Handles.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex gDisplaysMutex;
// Our connections, each with the errors it has had.
std::vector<std::pair<Display*, unsigned long>> gOwnDisplays;
// Whatever handler XSetErrorHandler returned on the first open; errors on other connections are
// forwarded to it.
XErrorHandler gPreviousHandler = nullptr;
bool gHandlerInstalled = false;

std::vector<std::pair<Display*, unsigned long>>::iterator findOwn(Display* display) {
  return std::find_if(
      gOwnDisplays.begin(), gOwnDisplays.end(),
      [display](const std::pair<Display*, unsigned long>& d) { return d.first == display; });
}

// Xlib ignores the return value; what matters is that a listed connection's error goes no further
// than the counter.
int onXError(Display* display, XErrorEvent* event) {
  {
    std::lock_guard<std::mutex> lock(gDisplaysMutex);
    const auto own = findOwn(display);
    if (own != gOwnDisplays.end()) {
      ++own->second;
      return 0;
    }
  }
  // An error on an unlisted connection goes to the earlier handler, or is dropped when there was
  // none.
  return gPreviousHandler != nullptr ? gPreviousHandler(display, event) : 0;
}

}  // namespace

X11Display openOwnDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  gOwnDisplays.emplace_back(display, 0);
  if (!gHandlerInstalled) {
    gPreviousHandler = XSetErrorHandler(onXError);
    gHandlerInstalled = true;
  }
  return X11Display(display);
}

unsigned long ownDisplayErrors(Display* display) {
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  const auto own = findOwn(display);
  return own != gOwnDisplays.end() ? own->second : 0;
}

void X11DisplayClose::operator()(Display* display) const {
  // Waits until the server has answered every request sent so far and discards queued events, so
  // any errors those requests cause are counted while the entry is still in the list.
  XSync(display, True);
  XCloseDisplay(display);
  // Only now: closing still flushes requests that may fail.
  std::lock_guard<std::mutex> lock(gDisplaysMutex);
  const auto own = findOwn(display);
  if (own != gOwnDisplays.end()) gOwnDisplays.erase(own);
}
