#include "gui/strips/CZTKLatencyControl.h"

#include <cmath>
#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFontDesc.h"

namespace {

// The arrows take the column this far either side of the centre.
constexpr CCoord kArrowHalfWidth = 10;
constexpr CCoord kUpArrowBottom = 14;
constexpr CCoord kDownArrowTop = 26;

}  // namespace

CZTKLatencyControl::CZTKLatencyControl(const CRect& size, CControlListener* listener, int32_t tag,
                                       CBitmap* bitmap)
    : CAnimKnob(size, listener, tag, 3, kFrameHeight, bitmap) {
  setWheelInc(kStep);
}

int CZTKLatencyControl::milliseconds(float value) { return ranges::lagMs(value); }

void CZTKLatencyControl::draw(CDrawContext* context) {
  CBitmap* bitmap = getBackground();
  if (bitmap != nullptr) bitmap->draw(context, size_, CPoint(0, 0));
  const int n = milliseconds(getValueNormalized());
  const char digits[3][2] = {{static_cast<char>('0' + n / 100), 0},
                             {static_cast<char>('0' + n / 10 % 10), 0},
                             {static_cast<char>('0' + n % 10), 0}};
  context->setFontColor(CColor{0, 0, 0, 255});
  context->setFont(kNormalFontSmaller, 11, kBoldFace);
  for (int i = 0; i < 3; ++i) {
    const CCoord left = size_.left + 3 + 7 * i;
    context->drawString(digits[i], CRect(left, size_.top + 16, left + 6, size_.top + 28),
                        kCenterText);
  }
  if (bitmap != nullptr) {
    bitmap->draw(context, size_, CPoint(0, kFrameHeight));
    bitmap->draw(context, size_, CPoint(0, 2 * kFrameHeight));
  }
  setDirty(false);
}

void CZTKLatencyControl::stepBy(float delta) {
  value_ += delta;
  bounceValue();
}

CMouseEventResult CZTKLatencyControl::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  const bool fine = (buttons.getModifierState() & kShift) != 0;
  const CCoord centre = size_.left + size_.getWidth() / 2;
  if (std::fabs(where.x - centre) <= kArrowHalfWidth) {
    int direction = 0;
    if (where.y <= size_.top + kUpArrowBottom)
      direction = 1;
    else if (where.y >= size_.top + kDownArrowTop)
      direction = -1;
    if (direction != 0) {
      stepBy(static_cast<float>(direction) * (fine ? kFineStep : kStep));
      valueChanged();
      endEdit();
      invalid();
      return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
  }
  if (buttons.isDoubleClick()) {
    adoptLatency_ = true;
    value_ = getDefaultValue();
    valueChanged();
    endEdit();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  lastY_ = where.y;
  return kMouseEventHandled;
}

CMouseEventResult CZTKLatencyControl::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  const float pixels = static_cast<float>(lastY_ - where.y);
  const bool fine = (buttons.getModifierState() & kShift) != 0;
  const float before = value_;
  stepBy(fine ? pixels / 10.0f * kFineStep : pixels * 2.0f * kFineStep);
  if (value_ != before) {
    valueChanged();
    invalid();
  }
  lastY_ = where.y;
  return kMouseEventHandled;
}

CMouseEventResult CZTKLatencyControl::onMouseUp(CPoint& where, const CButtonState& buttons) {
  endEdit();
  return kMouseEventHandled;
}

bool CZTKLatencyControl::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  float d = distance;
  if (d > 0.1f)
    d = 1.0f;
  else if (d < -0.1f)
    d = -1.0f;
  float step = getWheelInc();
  if ((buttons.getModifierState() & kShift) != 0) step *= wheelFineFactor_;
  const float before = value_;
  stepBy(d * step);
  commitStep(before);
  return true;
}

bool CZTKLatencyControl::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKLatencyControl") == 0) ||
         CAnimKnob::isTypeOf(className);
}
