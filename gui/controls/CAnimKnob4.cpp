/*
 * Filmstrip knob behaviour: draw picks a frame from the normalised value through OptionKnobLaw's
 * plain law, while mouse and wheel input move value_ linearly. onMouseDown either resets the value
 * to its default or records where the drag starts, then hands over to onMouseMoved. onMouseMoved
 * computes value_ from the total offset since that start, not from the last step.
 */
#include "gui/controls/CAnimKnob4.h"

#include <cstring>

#include "gui/laws/OptionKnobLaw.h"
#include "gui/toolkit/CBitmap.h"

CAnimKnob4::CAnimKnob4(const CRect& size, CControlListener* listener, int32_t tag,
                       int32_t subPixmaps, CCoord bitmapWidth, CCoord heightOfOneImage,
                       CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset),
      bitmapWidth_(bitmapWidth) {
  setHeightOfOneImage(heightOfOneImage);
}

void CAnimKnob4::drawFrame(CDrawContext* context, int32_t frame) {
  // Clamps to the strip, e.g. asking for frame 12 of 10 draws frame 9; with no frames at all,
  // these two lines leave 0.
  if (frame > subPixmaps_ - 1) frame = subPixmaps_ - 1;
  if (frame < 0) frame = 0;
  if (getBackground() != nullptr)
    getBackground()->draw(context, size_, CPoint(offset_.x, offset_.y + frame * heightOfOneImage_),
                          1.0f);
  setDirty(false);
}

void CAnimKnob4::draw(CDrawContext* context) {
  drawFrame(context,
            OptionKnobLaw::frame(OptionKnobLaw::kPlain, getValueNormalized(), subPixmaps_));
}

CMouseEventResult CAnimKnob4::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton() || getListener() == nullptr) return kMouseEventNotHandled;
  beginEdit();
  // Ctrl-click or double-click resets to the default in one step, so the edit is closed here and
  // no drag follows.
  if ((buttons & kControl) != 0 || buttons.isDoubleClick()) {
    const float before = value_;
    value_ = defaultValue_;
    if (value_ != before) valueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  }
  dragBase_ = value_;
  dragButtons_ = buttons;
  dragPixels_ = dragRange_ * 1000.0f;
  if ((buttons & kShift) != 0) dragPixels_ *= fineFactor_;
  dragStart_ = where;
  // With dragRange 1 and a range of 1 this gives 0.001 per pixel, and Shift with fineFactor 5
  // gives 0.0002.
  perPixel_ = getRange() / dragPixels_;
  return onMouseMoved(where, buttons);
}

CMouseEventResult CAnimKnob4::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  const float delta = static_cast<float>((where.x - dragStart_.x) + (dragStart_.y - where.y));
  if (static_cast<int32_t>(buttons) != dragButtons_) {
    // Re-base so the value continues from where it is at the new speed.
    dragPixels_ = dragRange_ * 1000.0f;
    if ((buttons & kShift) != 0) dragPixels_ *= fineFactor_;
    const float newPerPixel = getRange() / dragPixels_;
    // Keeps the value continuous because delta × perPixel + base stays the same: at delta 100,
    // going from 0.001 to 0.0002 raises the base by 0.08, and the value stays 0.1 above the old
    // base.
    dragBase_ += (perPixel_ - newPerPixel) * delta;
    perPixel_ = newPerPixel;
    dragButtons_ = buttons;
  }
  const float before = value_;
  value_ = delta * perPixel_ + dragBase_;
  bounceValue();
  if (value_ != before) {
    invalid();
    valueChanged();
  }
  return kMouseEventHandled;
}

bool CAnimKnob4::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  float d = distance;
  // A distance beyond ±0.1 counts as one notch, so a fast wheel still moves 0.01 per event (0.001
  // with Shift at the defaults), while smaller distances scale the step down.
  if (d > 0.1f) d = 1.0f;
  if (d < -0.1f) d = -1.0f;
  float step = d * wheelStep_;
  if ((buttons & kShift) != 0) step = d * fineWheelFactor_ * wheelStep_;
  const float before = value_;
  value_ += step;
  bounceValue();
  commitStep(before);
  return true;
}

bool CAnimKnob4::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CAnimKnob4") == 0) ||
         CAnimKnob::isTypeOf(className);
}
