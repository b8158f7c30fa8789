#include "gui/controls/CZTKCalibrationControl.h"

#include <cmath>
#include <cstring>

#include "gui/toolkit/CBitmap.h"

CZTKCalibrationControl::CZTKCalibrationControl(const CRect& size, CControlListener* listener,
                                               int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {}

void CZTKCalibrationControl::draw(CDrawContext* context) {
  CBitmap* bitmap = getBackground();
  if (bitmap != nullptr) {
    const int32_t frame = static_cast<int32_t>(std::lround(2.0f * value_));
    bitmap->draw(context, size_, CPoint(0, frame * (bitmap->getHeight() / 3)));
  }
  setDirty(false);
}

CMouseEventResult CZTKCalibrationControl::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // Zones from the control's left edge, so that it may sit anywhere.
  const CCoord x = where.x - size_.left;
  if (x < 14)
    value_ = 0.0f;
  else if (x < 26)
    value_ = 0.5f;
  else if (x < 38)
    value_ = 1.0f;
  valueChanged();
  invalid();
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CZTKCalibrationControl::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  return kMouseEventHandled;
}

bool CZTKCalibrationControl::onWheel(const CPoint& where, float distance,
                                     const CButtonState& buttons) {
  const float before = value_;
  float v = value_;
  if (distance > 0.1f) v += 0.5f;
  if (distance < -0.1f) v -= 0.5f;
  v = std::round(v * 2.0f) / 2.0f;
  value_ = v < min_ ? min_ : (v > max_ ? max_ : v);
  if (value_ != before) {
    valueChanged();
    invalid();
  }
  return true;
}

bool CZTKCalibrationControl::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKCalibrationControl") == 0) ||
         CControl::isTypeOf(className);
}
