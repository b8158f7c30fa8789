#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <type_traits>

// A connection of the plug-in's own. Its X errors never reach the host's
// handler: Xlib's default one exits the process, and a host that destroys
// its window before closing the editor must not die of our late requests.
struct X11DisplayClose {
  void operator()(Display* display) const;
};
using X11Display = std::unique_ptr<Display, X11DisplayClose>;
// Null without an X server.
X11Display openOwnDisplay();
// The X errors our own connection `display` has had so far: a request that
// may fail is judged by this count around an XSync.
unsigned long ownDisplayErrors(Display* display);

struct X11CloseInputMethod {
  void operator()(XIM inputMethod) const { XCloseIM(inputMethod); }
};
using X11InputMethod = std::unique_ptr<std::remove_pointer_t<XIM>, X11CloseInputMethod>;

struct X11DestroyInputContext {
  void operator()(XIC inputContext) const { XDestroyIC(inputContext); }
};
using X11InputContext = std::unique_ptr<std::remove_pointer_t<XIC>, X11DestroyInputContext>;

// What Xlib allocated for us and XFree gives back.
struct X11Free {
  void operator()(void* data) const { XFree(data); }
};
template <class T>
using X11Data = std::unique_ptr<T, X11Free>;

// A window of ours, destroyed on its connection when it goes.
class X11Window {
 public:
  X11Window() = default;
  X11Window(Display* display, Window window) : display_(display), window_(window) {}
  ~X11Window() { reset(); }
  X11Window(X11Window&& other) noexcept : display_(other.display_), window_(other.release()) {}
  X11Window& operator=(X11Window&& other) noexcept {
    if (this != &other) {
      reset();
      display_ = other.display_;
      window_ = other.release();
    }
    return *this;
  }

  Window get() const { return window_; }
  // Forgets a window that is already gone (destroyed with its parent).
  Window release() {
    const Window window = window_;
    window_ = 0;
    return window;
  }
  void reset() {
    if (window_ != 0) XDestroyWindow(display_, window_);
    window_ = 0;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// A graphics context of ours, freed on its connection when it goes.
struct X11FreeGc {
  Display* display = nullptr;
  void operator()(GC gc) const { XFreeGC(display, gc); }
};
using X11Gc = std::unique_ptr<std::remove_pointer_t<GC>, X11FreeGc>;
