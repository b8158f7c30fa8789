/*
 * Measures the items, then sizes and places an override-redirect window at the given point in root
 * coordinates, kept on the screen, maps it and grabs the pointer and keyboard. The owner passes
 * each event for the window to handle. handle moves the selection through select, which repaints,
 * and returns true once the menu should close, with the chosen index or -1. paint redraws the
 * whole window through Cairo at scale_, laying rows out in the menu's own pixels, and itemAt maps
 * device pixels back to rows. The destructor releases both grabs before the window goes.
 */
#include "gui/toolkit/cairo/X11PopupMenu.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"

namespace {

// Menu palette: background, rim, normal text, and the back and text of the highlighted row.
const CColor kBack(38, 34, 30);
const CColor kRim(120, 100, 70);
const CColor kText(225, 215, 195);
const CColor kSelectedBack(200, 160, 80);
const CColor kSelectedText(20, 16, 12);

}  // namespace

X11PopupMenu::X11PopupMenu(Display* display, Window over, int x, int y,
                           std::vector<std::string> items, int checked, double scale)
    : display_(display), items_(std::move(items)), checked_(checked), scale_(scale) {
  // Text widths from a scratch surface: the window does not exist yet.
  {
    // A 1x1 image surface serves only for text metrics.
    CairoSurface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    CairoDrawContext measure(scratch.get());
    measure.setFont(kNormalFont);
    // Width is the widest item rounded up plus 40 for the check mark and margins, and never below
    // kMinWidth: an item 83.2 wide gives 84 + 40 = 124.
    for (const std::string& item : items_)
      width_ =
          std::max(width_, static_cast<int>(std::ceil(measure.getStringWidth(item.c_str()))) + 40);
  }
  // Device size is the logical size times scale, rounded: 3 items at scale 1.5 give (2*4 + 3*20) *
  // 1.5 = 102 pixels high.
  deviceWidth_ = static_cast<int>(std::lround(width_ * scale_));
  deviceHeight_ = static_cast<int>(
      std::lround((2 * kPadding + kItemHeight * static_cast<int>(items_.size())) * scale_));

  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  int rx = x;
  int ry = y;
  Window child = 0;
  // Converts the point from `over`'s coordinates to the root's; rx and ry start as x and y so they
  // have values if the call fails.
  XTranslateCoordinates(display_, over, root, x, y, &rx, &ry, &child);
  // Kept on the screen, as menus are.
  rx = std::max(0, std::min(rx, DisplayWidth(display_, screen) - deviceWidth_));
  ry = std::max(0, std::min(ry, DisplayHeight(display_, screen) - deviceHeight_));

  XSetWindowAttributes attributes{};
  // Override-redirect keeps the window manager from placing or decorating the window; save-under
  // asks the server to keep what lies beneath.
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          KeyPressMask | LeaveWindowMask;
  window_ = X11Window(
      display_,
      XCreateWindow(display_, root, rx, ry, static_cast<unsigned>(deviceWidth_),
                    static_cast<unsigned>(deviceHeight_), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWEventMask, &attributes));
  // Without a window nothing is mapped or grabbed; handle then closes at once and the destructor
  // does nothing.
  if (window_.get() == 0) return;
  XMapRaised(display_, window_.get());
  // The window must be viewable before the pointer and keyboard can be grabbed, so the map request
  // is synced first.
  XSync(display_, False);
  const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // With owner_events False, pointer events report coordinates relative to the menu even outside
  // it, which is why handle sees negative or too-large positions.
  XGrabPointer(display_, window_.get(), False, pointerEvents, GrabModeAsync, GrabModeAsync, None,
               None, CurrentTime);
  XGrabKeyboard(display_, window_.get(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XFlush(display_);
}

X11PopupMenu::~X11PopupMenu() {
  if (window_.get() == 0) return;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  window_.reset();
  XFlush(display_);
}

int X11PopupMenu::itemAt(int x, int y) const {
  // Points outside give -1. Inside, y is turned into menu pixels, the padding is taken off and the
  // result is divided by the row height: at scale 2, y = 50 gives (25 - 4) / 20 = 1.05, item 1.
  // The top padding gives a negative row and the bottom padding a row past the last item, and both
  // give -1.
  if (x < 0 || x >= deviceWidth_ || y < 0 || y >= deviceHeight_) return -1;
  const double row = (y / scale_ - kPadding) / kItemHeight;
  if (row < 0) return -1;
  const int item = static_cast<int>(row);
  return item < static_cast<int>(items_.size()) ? item : -1;
}

void X11PopupMenu::select(int item) {
  // Repaints only on a change, so motion within one row draws nothing.
  if (item == selected_) return;
  selected_ = item;
  paint();
}

bool X11PopupMenu::handle(const XEvent& event, int* chosen) {
  *chosen = -1;
  if (window_.get() == 0) return true;
  const int count = static_cast<int>(items_.size());
  switch (event.type) {
    case Expose:
      // Only the last expose of a series (count 0) repaints, and it repaints the whole window.
      if (event.xexpose.count == 0) paint();
      return false;
    case MotionNotify: {
      const int item = itemAt(event.xmotion.x, event.xmotion.y);
      // Motion over an item arms the menu, so a later release there can choose.
      if (item >= 0) armed_ = true;
      select(item);
      return false;
    }
    // Leaving the window clears the highlight, and with it any selection made with the keys.
    case LeaveNotify: select(-1); return false;
    case ButtonPress: {
      // Only the left and right buttons act; other buttons are ignored.
      if (event.xbutton.button != Button1 && event.xbutton.button != Button3) return false;
      const int item = itemAt(event.xbutton.x, event.xbutton.y);
      const bool inside = event.xbutton.x >= 0 && event.xbutton.x < deviceWidth_ &&
                          event.xbutton.y >= 0 && event.xbutton.y < deviceHeight_;
      if (!inside) return true;  // a click elsewhere closes the menu
      // A press on the padding disarms, so its release chooses nothing.
      armed_ = item >= 0;
      select(item);
      return false;
    }
    case ButtonRelease: {
      if (event.xbutton.button != Button1 && event.xbutton.button != Button3) return false;
      const int item = itemAt(event.xbutton.x, event.xbutton.y);
      // A release before the menu is armed, such as that of the press that opened it, leaves the
      // menu open.
      if (!armed_ || item < 0) return false;
      *chosen = item;
      return true;
    }
    case KeyPress: {
      XKeyEvent key = event.xkey;
      KeySym sym = NoSymbol;
      char text[8];
      // XLookupString takes a non-const event, hence the copy.
      XLookupString(&key, text, sizeof text, &sym, nullptr);
      switch (sym) {
        case XK_Escape: return true;
        case XK_Down:
        // Down from no selection goes to the first item and wraps from the last to the first; Up
        // from no selection or the first goes to the last.
        case XK_KP_Down: select(selected_ < 0 ? 0 : (selected_ + 1) % count); return false;
        case XK_Up:
        case XK_KP_Up: select(selected_ <= 0 ? count - 1 : selected_ - 1); return false;
        case XK_Home: select(0); return false;
        case XK_End: select(count - 1); return false;
        case XK_Return:
        case XK_KP_Enter:
        case XK_space:
          // Return or space with nothing selected keeps the menu open.
          if (selected_ < 0) return false;
          *chosen = selected_;
          return true;
        default: return false;
      }
    }
    default: return false;
  }
}

void X11PopupMenu::paint() {
  if (window_.get() == 0) return;
  XWindowAttributes attributes;
  // The window's visual is needed for the Xlib surface; if the query fails, nothing is painted.
  if (XGetWindowAttributes(display_, window_.get(), &attributes) == 0) return;
  CairoSurface surface(cairo_xlib_surface_create(display_, window_.get(), attributes.visual,
                                                 deviceWidth_, deviceHeight_));
  {
    CairoDrawContext context(surface.get());
    context.setScale(scale_);
    // The whole window in menu pixels, its height taken back from the device height.
    const CRect whole(0, 0, width_, deviceHeight_ / scale_);
    context.setFillColor(kBack);
    context.drawRect(whole, kDrawFilled);
    context.setDrawMode(kAntiAliasing);
    context.setFont(kNormalFont);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      // Row i spans kPadding + i * kItemHeight to the next row: row 2 runs from 44 to 64.
      const CRect row(0, kPadding + i * kItemHeight, width_, kPadding + (i + 1) * kItemHeight);
      if (i == selected_) {
        context.setFillColor(kSelectedBack);
        // The highlight is inset 2 pixels on each side and 1 at top and bottom.
        context.drawRect(CRect(row).inset(2, 1), kDrawFilled);
      }
      const CColor text = i == selected_ ? kSelectedText : kText;
      if (i == checked_) {
        context.setFillColor(text);
        const CPoint c = row.getCenter();
        // The check mark is a 6x6 square at x 10 to 16, centred on the checked row, in that row's
        // text colour.
        context.drawRect(CRect(10, c.y - 3, 16, c.y + 3), kDrawFilled);
      }
      context.setFontColor(text);
      context.drawString(items_[static_cast<size_t>(i)].c_str(),
                         CRect(24, row.top, width_ - 8, row.bottom), kLeftText);
    }
    context.setFrameColor(kRim);
    context.setLineWidth(1);
    // Inset by half a pixel so the 1-pixel stroke falls on whole pixels inside the edge.
    context.drawRect(CRect(whole).inset(0.5, 0.5), kDrawStroked);
  }
  // The context's scope has closed before this; Cairo is flushed and then the X connection, so the
  // drawing reaches the server.
  cairo_surface_flush(surface.get());
  XFlush(display_);
}
