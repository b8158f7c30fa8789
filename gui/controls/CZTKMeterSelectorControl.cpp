#include "gui/controls/CZTKMeterSelectorControl.h"

#include <cmath>
#include <cstring>

#include "base/MeterType.h"
#include "gui/controls/CZTKOnOffButton.h"
#include "gui/toolkit/CBitmap.h"

CZTKMeterSelectorControl::CZTKMeterSelectorControl(const CRect& size, CControlListener* listener,
                                                   int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background),
      inner_(new CZTKOnOffButton(size, listener, kInnerButtonTag, nullptr)) {
  inner_->setValue(1.0f);
}

CZTKMeterSelectorControl::~CZTKMeterSelectorControl() { inner_->forget(); }

int CZTKMeterSelectorControl::zoneAt(const CPoint& where) const {
  if (where.x <= size_.left + 20) return kLeftZone;
  if (where.x >= size_.right - 20) return kRightZone;
  return kMiddleZone;
}

void CZTKMeterSelectorControl::draw(CDrawContext* context) {
  CBitmap* bitmap = getBackground();
  if (bitmap != nullptr) {
    const int32_t frame = zone_ == kLeftZone ? 1 : (zone_ == kRightZone ? 2 : 0);
    bitmap->draw(context, size_, CPoint(0, frame * (bitmap->getHeight() / 3)));
  }
  setDirty(false);
}

CMouseEventResult CZTKMeterSelectorControl::onMouseDown(CPoint& where,
                                                        const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  zone_ = zoneAt(where);
  if (zone_ == kMiddleZone) {
    // The listener may have been set after construction.
    inner_->setListener(getListener());
    inner_->setValue(1.0f);
    inner_->valueChanged();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  value_ = meterTypeValue(stepMeterType(shownMeterType(value_), zone_ == kLeftZone ? -1 : 1));
  valueChanged();
  invalid();
  showHint(getTag(), value_, zone_);
  return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CZTKMeterSelectorControl::onMouseMoved(CPoint& where,
                                                         const CButtonState& buttons) {
  zone_ = zoneAt(where);
  invalid();
  showHint(getTag(), value_, zone_);
  return kMouseEventHandled;
}

CMouseEventResult CZTKMeterSelectorControl::onMouseEntered(CPoint& where,
                                                           const CButtonState& buttons) {
  return onMouseMoved(where, buttons);
}

CMouseEventResult CZTKMeterSelectorControl::onMouseExited(CPoint& where,
                                                          const CButtonState& buttons) {
  zone_ = kMiddleZone;
  invalid();
  showHint(getTag(), value_, zone_);
  return kMouseEventHandled;
}

bool CZTKMeterSelectorControl::onWheel(const CPoint& where, float distance,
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
  showHint(getTag(), value_, zone_);
  return true;
}

void CZTKMeterSelectorControl::setViewSize(const CRect& rect, bool invalidate) {
  CControl::setViewSize(rect, invalidate);
  inner_->setViewSize(rect, false);
}

bool CZTKMeterSelectorControl::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKMeterSelectorControl") == 0) ||
         CControl::isTypeOf(className);
}
