#include "gui/controls/CZTKHorizontalSwitch.h"

#include <cmath>
#include <cstring>

CZTKHorizontalSwitch::CZTKHorizontalSwitch(const CRect& size, CControlListener* listener,
                                           int32_t tag, CBitmap* background, const CPoint& offset)
    : CHorizontalSwitch(size, listener, tag, background, offset) {}

CZTKHorizontalSwitch::CZTKHorizontalSwitch(const CRect& size, CControlListener* listener,
                                           int32_t tag, int32_t subPixmaps, CCoord heightOfOneImage,
                                           int32_t maxPositions, CBitmap* background,
                                           const CPoint& offset)
    : CHorizontalSwitch(size, listener, tag, subPixmaps, heightOfOneImage, maxPositions, background,
                        offset) {}

bool CZTKHorizontalSwitch::onWheel(const CPoint& where, float distance,
                                   const CButtonState& buttons) {
  const int32_t n = getNumSubPixmaps();
  if (n < 2) return true;
  const float step = 1.0f / static_cast<float>(n - 1);
  float v = value_;
  if (distance > 0.1f) v += step;
  if (distance < -0.1f) v -= step;
  v = std::round(static_cast<float>(n - 1) * v) / static_cast<float>(n - 1);
  const float before = value_;
  value_ = v < min_ ? min_ : (v > max_ ? max_ : v);
  if (value_ != before) {
    valueChanged();
    invalid();
  }
  return true;
}

bool CZTKHorizontalSwitch::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKHorizontalSwitch") == 0) ||
         CHorizontalSwitch::isTypeOf(className);
}
