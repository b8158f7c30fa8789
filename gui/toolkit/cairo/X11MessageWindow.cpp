// The X11 message window: a dialog-type top-level window on a connection of
// its own, transient for (and centred on) the editor's top-level window,
// drawn with the toolkit's cairo context.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CMessageWindow.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"
#include "gui/toolkit/cairo/X11Handles.h"

namespace {

// Number of run calls that are currently between opening and closing their connection; openCount
// reads it, and being atomic it can be read from another thread while run blocks.
std::atomic<int> gOpen{0};

// Layout in pixels: measure and buttonRect build the window's size and the button's place from
// these.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;
constexpr int kCaptionHeight = 22;
constexpr int kLineHeight = 18;

const CColor kBack(240, 240, 240, 255);
const CColor kInk(20, 20, 20, 255);
const CColor kButtonFace(225, 225, 225, 255);
const CColor kButtonPressed(200, 200, 200, 255);
const CColor kButtonBorder(0, 90, 200, 255);

// Climbs the window tree with XQueryTree until the parent is the root, returning the window just
// below it. Returns 0 if a query fails or after 64 levels, so a broken tree cannot loop forever.
Window topLevelOf(Display* display, Window window) {
  Window current = window;
  for (int depth = 0; current != 0 && depth < 64; ++depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) return 0;
    // The children list Xlib allocated is given back with XFree at the end of each step.
    const X11Data<Window> owned(children);
    if (parent == root || parent == 0) return current;
    current = parent;
  }
  return 0;
}

class MessageWindow {
 public:
  MessageWindow(Display* display, const std::string& text, const std::string& caption)
      : display_(display),
        text_(text),
        caption_(caption),
        textFont_("Arial", 13, 0),
        captionFont_("Arial", 13, kBoldFace) {}

  // Sizes the window from its text, places it, creates it on the root, sets the window manager
  // hints and maps it. It returns false only when no window id comes back.
  bool create(Window owner) {
    measure();
    const int screen = DefaultScreen(display_);
    // Centred on the screen by default: on a 1920-pixel-wide screen a 300-pixel window starts at x
    // = 810.
    int x = (DisplayWidth(display_, screen) - width_) / 2;
    int y = (DisplayHeight(display_, screen) - height_) / 2;
    const Window top = owner != 0 ? topLevelOf(display_, owner) : 0;
    XWindowAttributes ownerAttributes;
    // When the owner's top-level can be found, the window is centred on it instead. Its origin is
    // translated to root coordinates and half the size difference is added: an 800x600 top-level
    // at (100, 50) and a 300x116 window give (350, 292).
    if (top != 0 && XGetWindowAttributes(display_, top, &ownerAttributes) != 0) {
      Window child = 0;
      XTranslateCoordinates(display_, top, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
      x += (ownerAttributes.width - width_) / 2;
      y += (ownerAttributes.height - height_) / 2;
    }
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display_, screen);
    attributes.event_mask =
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    // The position is clamped so the window never starts left of or above the screen; the events
    // selected are the ones handle reacts to.
    window_ = X11Window(
        display_, XCreateWindow(display_, RootWindow(display_, screen), std::max(0, x),
                                std::max(0, y), static_cast<unsigned>(width_),
                                static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixel | CWEventMask, &attributes));
    if (window_.get() == 0) return false;
    const Window window = window_.get();

    XStoreName(display_, window, caption_.c_str());
    // _NET_WM_NAME carries the caption as UTF-8, alongside the plain WM_NAME set just before.
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(caption_.data()),
                    static_cast<int>(caption_.size()));
    // Marks the window as a modal dialog for window managers that follow these hints.
    const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    const Atom modal = XInternAtom(display_, "_NET_WM_STATE_MODAL", False);
    XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&modal), 1);
    // Transient for the owner's top-level, so the window manager ties it to that window.
    if (top != 0) XSetTransientForHint(display_, window, top);
    // With WM_DELETE_WINDOW, the window manager's close button arrives as a ClientMessage that
    // handle treats as dismissal, instead of closing the connection.
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window, &deleteWindow_, 1);
    const X11Data<XSizeHints> hints(XAllocSizeHints());
    if (hints != nullptr) {
      // Equal minimum and maximum sizes keep the window at its measured size.
      hints->flags = PPosition | PMinSize | PMaxSize;
      hints->x = x;
      hints->y = y;
      hints->min_width = hints->max_width = width_;
      hints->min_height = hints->max_height = height_;
      XSetWMNormalHints(display_, window, hints.get());
    }
    // The window was created with the root's visual, so the screen's default visual matches it.
    surface_.reset(cairo_xlib_surface_create(display_, window, DefaultVisual(display_, screen),
                                             width_, height_));
    XMapRaised(display_, window);
    XFlush(display_);
    return true;
  }

  // True once dismissed.
  bool handle(const XEvent& event) {
    switch (event.type) {
      // Focus is asked for only once the window is mapped, because X refuses to focus a window
      // that is not viewable.
      case MapNotify: XSetInputFocus(display_, window_.get(), RevertToParent, CurrentTime); break;
      case Expose:
        // Only the last Expose of a series paints, since paint redraws the whole window anyway.
        if (event.xexpose.count == 0) paint();
        break;
      case KeyPress: {
        XKeyEvent key = event.xkey;
        const KeySym sym = XLookupKeysym(&key, 0);
        // Return, keypad Enter, Escape and space all dismiss the window, since it has only the one
        // OK button.
        if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space)
          return true;
        break;
      }
      case ButtonPress:
        if (event.xbutton.button == Button1 && onButton(event.xbutton.x, event.xbutton.y)) {
          pressed_ = true;
          paint();
        }
        break;
      case ButtonRelease:
        // Dismisses only when the release lands on the button after a press on it; released
        // elsewhere, the button just returns to its normal look.
        if (event.xbutton.button == Button1 && pressed_) {
          pressed_ = false;
          if (onButton(event.xbutton.x, event.xbutton.y)) return true;
          paint();
        }
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) return true;
        break;
      default: break;
    }
    return false;
  }

 private:
  CRect buttonRect() const {
    // The button is centred horizontally just above the bottom margin: a 300x116 window puts it at
    // (112, 76).
    const CCoord left = (width_ - kButtonWidth) / 2;
    const CCoord top = height_ - kMargin - kButtonHeight;
    return CRect(left, top, left + kButtonWidth, top + kButtonHeight);
  }
  bool onButton(int x, int y) const { return buttonRect().pointInside(CPoint(x, y)); }

  void measure() {
    // A 1x1 image exists only to give the draw context something to measure text on.
    const CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    CCoord widest = 0;
    {
      CairoDrawContext context(scratch.get());
      context.setFont(&textFont_);
      widest = context.getStringWidth(text_.c_str());
      context.setFont(&captionFont_);
      widest = std::max(widest, context.getStringWidth(caption_.c_str()));
    }
    // At least 300 wide; 400 pixels of text give 400 + 32 + 8 = 440.
    width_ = std::max(300, static_cast<int>(widest) + 2 * kMargin + 8);
    // 16 + 22 + 18 + 20 + 24 + 16 = 116 with a caption, 94 without.
    height_ = kMargin + (caption_.empty() ? 0 : kCaptionHeight) + kLineHeight + 20 + kButtonHeight +
              kMargin;
  }

  // Draws the whole picture into an image first, then copies it to the window in one SOURCE paint,
  // so the window receives only the finished picture.
  void paint() {
    if (surface_ == nullptr) return;
    const CairoSurface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    {
      CairoDrawContext context(image.get());
      context.setFillColor(kBack);
      context.drawRect(CRect(0, 0, width_, height_), kDrawFilled);
      CCoord y = kMargin;
      context.setFontColor(kInk);
      if (!caption_.empty()) {
        context.setFont(&captionFont_);
        const CRect line(kMargin, y, width_ - kMargin, y + kCaptionHeight);
        context.drawString(caption_.c_str(), line, kLeftText);
        y += kCaptionHeight;
      }
      context.setFont(&textFont_);
      context.drawString(text_.c_str(), CRect(kMargin, y, width_ - kMargin, y + kLineHeight),
                         kLeftText);
      const CRect button = buttonRect();
      context.setFillColor(pressed_ ? kButtonPressed : kButtonFace);
      context.drawRect(button, kDrawFilled);
      // One-pixel lines inset by half a pixel fall exactly on a pixel row and column, giving a
      // sharp border.
      context.setDrawMode(kAliasing);
      context.setLineWidth(1);
      context.setFrameColor(kButtonBorder);
      CRect border(button);
      border.inset(0.5, 0.5);
      context.drawRect(border, kDrawStroked);
      context.drawString("OK", button, kCenterText);
    }
    // The image's pixels are flushed before the image is used as a source.
    cairo_surface_flush(image.get());
    {
      const CairoContext cr(cairo_create(surface_.get()));
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr.get(), image.get(), 0, 0);
      cairo_paint(cr.get());
    }
    // Flushing both the cairo surface and the connection sends the copy to the server now, not at
    // the next event read.
    cairo_surface_flush(surface_.get());
    XFlush(display_);
  }

  Display* display_;
  std::string text_;
  std::string caption_;
  CFontDesc textFont_;
  CFontDesc captionFont_;
  X11Window window_;
  Atom deleteWindow_ = 0;
  CairoSurface surface_;
  int width_ = 0;
  int height_ = 0;
  bool pressed_ = false;
};

}  // namespace

// Shows the message and blocks until it is dismissed or `cancel` becomes true. Returns at once
// when no connection can be opened.
void CMessageWindow::run(void* owner, const std::string& text, const std::string& caption,
                         const std::atomic<bool>* cancel) {
  const X11Display own = openOwnDisplay();
  if (own == nullptr) return;
  Display* display = own.get();
  ++gOpen;
  {
    // The inner scope ends the window and its surface before `own` closes the connection they were
    // made on.
    MessageWindow window(display, text, caption);
    // `owner` carries an X window id inside the pointer value.
    if (window.create(static_cast<Window>(reinterpret_cast<uintptr_t>(owner)))) {
      bool done = false;
      // `cancel` is checked at least every 50 ms, the poll timeout below.
      while (!done && (cancel == nullptr || !cancel->load())) {
        // Drains every event already queued before waiting again.
        while (!done && XPending(display) > 0) {
          XEvent event;
          XNextEvent(display, &event);
          done = window.handle(event);
        }
        if (done) break;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // Sleeps until the connection has data or 50 ms pass, whichever comes first.
        poll(&p, 1, 50);
      }
    }
  }
  --gOpen;
}

int CMessageWindow::openCount() { return gOpen.load(); }
