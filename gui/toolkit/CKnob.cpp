/*
 * Implements the knob as a linear drag: a press records the start point and value, and each move
 * recomputes the value from that start, scaled so 200 pixels span the range. The wheel adds a
 * fraction of the range per notch. Background bitmap drawing uses offset_, and the handle bitmap's
 * reference is held for the knob's lifetime.
 */
#include "gui/toolkit/CKnob.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handle, const CPoint& offset)
    : CControl(size, listener, tag, background), offset_(offset), handle_(handle) {
  // Balanced by forget in the destructor; a null handle is allowed.
  if (handle_ != nullptr) handle_->remember();
}

CKnob::~CKnob() {
  if (handle_ != nullptr) handle_->forget();
}

void CKnob::draw(CDrawContext* context) {
  // Only the background is drawn here; the handle bitmap is not.
  if (getBackground() != nullptr) getBackground()->draw(context, size_, offset_);
  setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  dragStart_ = where;
  // Moves compute from this base rather than adding up deltas, so rounding does not build up over
  // a long drag.
  dragBase_ = value_;
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // Example with range 1: moving 50 px right and 50 px up gives 100 px, so 100 × 1/200 adds 0.5;
  // with Shift and zoom 10 it adds 0.05.
  float perPixel = getRange() / 200.0f;
  if (buttons.getModifierState() & kShift) perPixel /= zoomFactor_;
  const float before = value_;
  value_ = dragBase_ +
           perPixel * static_cast<float>((where.x - dragStart_.x) + (dragStart_.y - where.y));
  bounceValue();
  // Only a real change after bounceValue notifies the listener and repaints.
  if (value_ != before) {
    valueChanged();
    invalid();
  }
  return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint& where, const CButtonState& buttons) {
  // Ends the edit for any button, matching the beginEdit of a left press.
  endEdit();
  return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  const float before = value_;
  value_ += distance * wheelInc_ * getRange();
  bounceValue();
  if (value_ != before) {
    // The wheel brackets its own change in begin/end edit, since no drag edit is open; it reports
    // true even when the value did not move.
    beginEdit();
    valueChanged();
    endEdit();
    invalid();
  }
  return true;
}

bool CKnob::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CKnob") == 0) ||
         CControl::isTypeOf(className);
}
