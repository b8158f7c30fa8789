#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "gui/toolkit/cairo/X11Handles.h"

// A list of choices in an override-redirect window at a point of the frame's
// window, holding the pointer and keyboard while open: a click or release
// on an item or Return chooses, Escape or a click outside closes without a
// choice; the arrows move the selection. Drawn at the frame's scale.
class X11PopupMenu {
 public:
  // Item rows in the menu's own pixels.
  static constexpr int kPadding = 4;
  static constexpr int kItemHeight = 20;
  static constexpr int kMinWidth = 110;

  X11PopupMenu(Display* display, Window over, int x, int y, std::vector<std::string> items,
               int checked, double scale);
  ~X11PopupMenu();
  X11PopupMenu(const X11PopupMenu&) = delete;
  X11PopupMenu& operator=(const X11PopupMenu&) = delete;

  Window window() const { return window_.get(); }
  // True once the menu is done: `*chosen` is the item, or -1.
  bool handle(const XEvent& event, int* chosen);
  // The item under a point in device pixels of the menu, -1 where none is.
  int itemAt(int x, int y) const;
  int selected() const { return selected_; }
  int width() const { return deviceWidth_; }
  int height() const { return deviceHeight_; }

 private:
  void paint();
  void select(int item);

  Display* display_;
  std::vector<std::string> items_;
  int checked_;
  double scale_;
  int width_ = kMinWidth;  // in the menu's own pixels
  int deviceWidth_ = 0;
  int deviceHeight_ = 0;
  int selected_ = -1;
  // A release chooses only once the pointer has been over the items: the
  // release of the press that opened the menu does not.
  bool armed_ = false;
  X11Window window_;
};
