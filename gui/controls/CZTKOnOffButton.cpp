#include "gui/controls/CZTKOnOffButton.h"

#include <cstring>

#include "base/ParameterRanges.h"
#include "gui/toolkit/CBitmap.h"

CZTKOnOffButton::CZTKOnOffButton(const CRect& size, CControlListener* listener, int32_t tag,
                                 CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style_(style) {}

void CZTKOnOffButton::draw(CDrawContext* context) {
  CBitmap* bitmap = getBackground();
  if (bitmap != nullptr) {
    // On as the effect reads the value, whatever the host wrote.
    const CCoord y = ranges::onOff(value_) != 0 ? bitmap->getHeight() / 2 : 0;
    bitmap->draw(context, size_, CPoint(0, y));
  }
  setDirty(false);
}

CMouseEventResult CZTKOnOffButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  value_ = ranges::onOff(value_) != 0 ? 0.0f : 1.0f;
  beginEdit();
  valueChanged();
  endEdit();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CZTKOnOffButton::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  const float d = wheelNotInverted_ ? distance : -distance;
  const float before = value_;
  if (!wheelDirectional_) {
    if (d > 0.1f || d < -0.1f) value_ = ranges::onOff(value_) != 0 ? 0.0f : 1.0f;
  } else if (ranges::onOff(value_) != 0) {
    if (d < -0.1f) value_ = 0.0f;
  } else if (d > 0.1f) {
    value_ = 1.0f;
  }
  commitStep(before);
  return true;
}

bool CZTKOnOffButton::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKOnOffButton") == 0) ||
         CControl::isTypeOf(className);
}
