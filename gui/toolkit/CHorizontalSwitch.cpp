/*
 * Maps the pointer's horizontal position to one of the background's equal-width cells and sets the
 * normalized value to that index over the position count minus one. A left press opens an edit
 * gesture, drags keep selecting, and the release closes it; the listener hears each change of
 * position in between.
 */
#include "gui/toolkit/CHorizontalSwitch.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag,
                                     CBitmap* background, const CPoint& offset)
    : CMovieBitmap(size, listener, tag, background, offset) {}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag,
                                     int32_t subPixmaps, CCoord heightOfOneImage,
                                     int32_t maxPositions, CBitmap* background,
                                     const CPoint& offset)
    : CMovieBitmap(size, listener, tag, subPixmaps, heightOfOneImage, background, offset) {}

void CHorizontalSwitch::select(const CPoint& where) {
  const int32_t n = subPixmaps_;
  // With fewer than two positions the division by n - 1 below would divide by zero.
  if (n < 2 || getBackground() == nullptr) return;
  const CCoord width = getBackground()->getWidth() / n;
  // Example: a 300-wide bitmap with 3 cells gives 100-wide cells; x 250 past the left edge selects
  // index 2 (value 1.0), and index 1 gives 0.5.
  int32_t index = width > 0 ? static_cast<int32_t>((where.x - size_.left) / width) : 0;
  if (index < 0) index = 0;
  if (index > n - 1) index = n - 1;
  const float before = value_;
  setValueNormalized(static_cast<float>(index) / static_cast<float>(n - 1));
  // Only a real change notifies and redraws, so dragging within one cell stays quiet.
  if (value_ != before) {
    valueChanged();
    invalid();
  }
}

CMouseEventResult CHorizontalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  select(where);
  return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  select(where);
  return kMouseEventHandled;
}

CMouseEventResult CHorizontalSwitch::onMouseUp(CPoint& where, const CButtonState& buttons) {
  // endEdit ignores a release with no gesture open, as after a press by another button.
  endEdit();
  return kMouseEventHandled;
}

bool CHorizontalSwitch::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CHorizontalSwitch") == 0) ||
         CMovieBitmap::isTypeOf(className);
}
