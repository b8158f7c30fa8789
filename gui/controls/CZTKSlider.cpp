/*
 * Implements a slider that is dragged relative to where it was grabbed. onMouseDown records an
 * anchor and opens an edit. onMouseMoved moves the value by the mouse's travel along the axis,
 * scaled by fineFactor_ under Shift, and then moves the anchor. onMouseUp drops the grab and
 * closes the edit. A double-click restores the default value in a single edit.
 */
#include "gui/controls/CZTKSlider.h"

#include <cstring>

CZTKSlider::CZTKSlider(const CRect& size, CControlListener* listener, int32_t tag,
                       const CPoint& offsetHandle, int32_t rangeHandle, CBitmap* handle,
                       CBitmap* background, const CPoint& offset, int32_t style)
    : CSlider(size, listener, tag, offsetHandle, rangeHandle, handle, background, offset, style) {}

CMouseEventResult CZTKSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // Opened before the double-click test, so both paths are bracketed by an edit: the reset closes
  // it at once, and a drag closes it in onMouseUp.
  beginEdit();
  if (buttons.isDoubleClick()) {
    value_ = defaultValue_;
    valueChanged();
    invalid();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  dragButtons_ = buttons;
  // Only the press point along the axis is kept. grabbed_ is set by the first move, if this point
  // lies on the handle.
  anchor_ = axis(where);
  return kMouseEventHandled;
}

CMouseEventResult CZTKSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // The travel is divided by rangeHandle_, so a track with no length cannot move the value.
  if (rangeHandle_ <= 0) return kMouseEventHandled;
  const bool vertical = isVertical();
  const CRect handle = getHandleRect();
  const CCoord start = vertical ? handle.top : handle.left;
  const CCoord length = vertical ? handle.getHeight() : handle.getWidth();
  // Along the axis, which way raises the value (up for the usual vertical slider).
  const double sign = vertical ? (isInverse() ? -1.0 : 1.0) : (isInverse() ? 1.0 : -1.0);
  const bool shift = (buttons & kShift) != 0;
  const CCoord current = axis(where);
  const float before = value_;
  const float normalized = getValueNormalized();

  // Shift keeps a grab alive even after the anchor leaves the handle, because a slowed handle
  // falls behind the mouse.
  if ((anchor_ >= start && anchor_ <= start + length) || (shift && grabbed_)) {
    grabbed_ = true;
    const float factor = shift ? fineFactor_ : 1.0f;
    // Example: with rangeHandle_ 100 and a travel of 10 px, delta is ±0.1; with Shift and
    // fineFactor_ 0.25 it is ±0.025.
    const float delta = static_cast<float>(sign * (current - anchor_) / rangeHandle_) * factor;
    const float wanted = normalized + delta;
    if (wanted < 0.0f || wanted > 1.0f) {
      // At an end the anchor moves only as far as the handle could, so it
      // stays on the handle however far the mouse overshoots in one event.
      const float end = wanted < 0.0f ? 0.0f : 1.0f;
      value_ = min_ + end * getRange();
      // Example: normalized 0.95, factor 1, a jump of 20 px: the value stops at 1 and the anchor
      // moves 5 px, not 20. The value leaves the end only after the mouse comes back past that
      // point. A factor of 0 is skipped because it is a divisor here.
      if (factor != 0.0f) anchor_ += (end - normalized) * rangeHandle_ / (sign * factor);
    } else {
      value_ = min_ + wanted * getRange();
      anchor_ = current;
    }
  } else if (grabbed_) {
    // Shift was let go while the mouse ran ahead of the slower handle: the
    // handle catches up with the mouse's previous position.
    const CCoord origin = start - (sign > 0 ? normalized : 1.0f - normalized) * rangeHandle_;
    // origin is the handle's start at value 0. The value is set so the handle is centred on the
    // old anchor. Example: range 100, length 20, origin 0, anchor 70 gives position 0.6.
    float position = static_cast<float>((anchor_ - length / 2 - origin) / rangeHandle_);
    position = position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position);
    value_ = min_ + (sign > 0 ? position : 1.0f - position) * getRange();
    // From here the mouse and the handle agree again, and the next event drags normally if the
    // mouse is on the handle.
    anchor_ = current;
  }
  if (value_ != before) {
    valueChanged();
    invalid();
  }
  return kMouseEventHandled;
}

CMouseEventResult CZTKSlider::onMouseUp(CPoint& where, const CButtonState& buttons) {
  grabbed_ = false;
  endEdit();
  return kMouseEventHandled;
}

bool CZTKSlider::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  float d = distance;
  // Large wheel deltas count as one notch, but small ones (|d| ≤ 0.1) pass unchanged. With the
  // default step, 0.05 moves the value by 0.00125.
  if (d > 0.1f) d = 1.0f;
  if (d < -0.1f) d = -1.0f;
  float step = wheelStep_;
  // With the defaults, one notch is 0.025 and, with Shift, 0.0025, in the slider's own value
  // units.
  if ((buttons & kShift) != 0) step *= wheelFineFactor_;
  const float before = value_;
  value_ += d * step;
  bounceValue();
  commitStep(before);
  return true;
}

bool CZTKSlider::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKSlider") == 0) ||
         CSlider::isTypeOf(className);
}
