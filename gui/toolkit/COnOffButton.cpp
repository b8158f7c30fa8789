/*
 * Implements a toggle button whose bitmap holds two stacked halves. Drawing picks a half from
 * whether the value equals max. A left press flips the value inside one begin/end edit and
 * repaints at once.
 */
#include "gui/toolkit/COnOffButton.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style_(style) {}

void COnOffButton::draw(CDrawContext* context) {
  if (getBackground() != nullptr) {
    // Only a value exactly equal to max shows the lower half; every other value shows the top.
    const CCoord y = value_ == max_ ? getBackground()->getHeight() / 2 : 0;
    getBackground()->draw(context, size_, CPoint(0, y));
  }
  setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // Any value other than max becomes max, so a value between min and max turns on.
  value_ = value_ == max_ ? min_ : max_;
  beginEdit();
  valueChanged();
  endEdit();
  invalid();
  // The whole toggle happens on the press, so no move or up events are asked for.
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "COnOffButton") == 0) ||
         CControl::isTypeOf(className);
}
