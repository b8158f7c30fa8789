/*
 * Implements a slider whose handle bitmap moves over rangeHandle_ pixels along one axis. The style
 * bits choose the axis and which end holds value 1. getHandleRect and valueAt apply the same
 * mapping in opposite directions, so a press places the handle's centre under the pointer. A press
 * starts an edit and sets the value at once, moves follow the pointer, and release ends the edit.
 */
#include "gui/toolkit/CSlider.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag,
                 const CPoint& offsetHandle, int32_t rangeHandle, CBitmap* handle,
                 CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background),
      offsetHandle_(offsetHandle),
      rangeHandle_(rangeHandle),
      offset_(offset),
      style_(style),
      handle_(handle) {
  // Balanced by forget in the destructor; a null handle is allowed and then measures 0 × 0.
  if (handle_ != nullptr) handle_->remember();
}

CSlider::~CSlider() {
  if (handle_ != nullptr) handle_->forget();
}

bool CSlider::isVertical() const {
  // kHorizontal overrides any vertical bit; without any of kVertical, kTop or kBottom the slider
  // is horizontal.
  if (style_ & kHorizontal) return false;
  return (style_ & (kVertical | kTop | kBottom)) != 0;
}

bool CSlider::isInverse() const {
  // Vertical: inverse means kTop is set. Horizontal: inverse means kRight is not set, so the
  // default kLeft style counts as inverse and puts 1 at the right.
  return isVertical() ? (style_ & kTop) != 0 : (style_ & kRight) == 0;
}

CCoord CSlider::getHandleWidth() const { return handle_ != nullptr ? handle_->getWidth() : 0; }

CCoord CSlider::getHandleHeight() const { return handle_ != nullptr ? handle_->getHeight() : 0; }

CRect CSlider::getHandleRect() const {
  const float v = getValueNormalized();
  // Starts at the view's top-left plus the handle offset; right and bottom follow from the handle
  // size below.
  CRect r(size_.left + offsetHandle_.x, size_.top + offsetHandle_.y, 0, 0);
  if (isVertical()) {
    // Example: range 100, value 0.25 with kTop puts the handle 75 px down; with kBottom it is 25
    // px down.
    r.top += (isInverse() ? 1.0f - v : v) * rangeHandle_;
  } else {
    r.left += (isInverse() ? v : 1.0f - v) * rangeHandle_;
  }
  r.right = r.left + getHandleWidth();
  r.bottom = r.top + getHandleHeight();
  return r;
}

void CSlider::draw(CDrawContext* context) {
  if (getBackground() != nullptr) getBackground()->draw(context, size_, offset_);
  if (handle_ != nullptr) {
    CRect r = getHandleRect();
    // The handle is clipped to the view; the source offset shifts by the clipped amount so the
    // visible part stays aligned, e.g. 3 px cut on the left reads the bitmap from x = 3.
    r.bound(size_);
    const CRect full = getHandleRect();
    handle_->draw(context, r, CPoint(r.left - full.left, r.top - full.top));
  }
  setDirty(false);
}

float CSlider::valueAt(const CPoint& where) const {
  // A zero or negative range keeps the current value and avoids dividing by it.
  if (rangeHandle_ <= 0) return value_;
  float v;
  if (isVertical()) {
    // Measured from where the handle's centre sits at track position 0.
    const CCoord top = size_.top + offsetHandle_.y + getHandleHeight() / 2;
    v = static_cast<float>((where.y - top) / rangeHandle_);
  } else {
    const CCoord left = size_.left + offsetHandle_.x + getHandleWidth() / 2;
    v = static_cast<float>((where.x - left) / rangeHandle_);
  }
  // Pointers beyond either end pin the value to that end.
  v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  // Flips the same cases getHandleRect does: vertical kTop gives 1 at the top; default horizontal
  // gives 0.5 at 50 px of a 100 px range without flipping.
  const bool oneAtStart = isVertical() ? isInverse() : !isInverse();
  if (oneAtStart) v = 1.0f - v;
  return min_ + v * getRange();
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  // The press sets the value immediately, inside an edit opened before the first change.
  return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  const float v = valueAt(where);
  if (v != value_) {
    value_ = v;
    valueChanged();
    invalid();
  }
  return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint& where, const CButtonState& buttons) {
  // Ends the edit for any button, matching the beginEdit of a left press.
  endEdit();
  return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  const float before = value_;
  value_ += distance * wheelInc_ * getRange();
  // As with the knob, the wheel wraps a real change in its own edit and reports true even when
  // nothing changed.
  bounceValue();
  if (value_ != before) {
    beginEdit();
    valueChanged();
    endEdit();
    invalid();
  }
  return true;
}

bool CSlider::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CSlider") == 0) ||
         CControl::isTypeOf(className);
}
