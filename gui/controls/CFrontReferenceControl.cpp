/*
 * A reference-level drag area that takes CAnimKnob4's dragging but draws and reacts only while
 * active_ is nonzero. While inactive it draws nothing, refuses clicks and wheel, and clears the
 * hint. setText and setActive mark it dirty so the caption and the text are redrawn after a
 * change.
 */
#include "gui/controls/CFrontReferenceControl.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFontDesc.h"

namespace {
const CColor kCaptionTextColor = {200, 193, 193, 255};
}  // namespace

CFrontReferenceControl::CFrontReferenceControl(const CRect& size, CControlListener* listener,
                                               int32_t tag, int32_t subPixmaps, CCoord bitmapWidth,
                                               CCoord heightOfOneImage, CBitmap* background,
                                               const CPoint& offset)
    : CAnimKnob4(size, listener, tag, subPixmaps, bitmapWidth, heightOfOneImage, background,
                 offset) {}

void CFrontReferenceControl::setText(const char* text) {
  const std::string next = text != nullptr ? text : "";
  // An unchanged text skips the redraw, and this includes a null text following an empty one.
  if (next == text_) return;
  text_ = next;
  setDirty(true);
}

void CFrontReferenceControl::setActive(int active) {
  CZTKActiveControl::setActive(active);
  // Marked dirty after any change so the area appears or disappears on the next redraw.
  setDirty(true);
}

void CFrontReferenceControl::draw(CDrawContext* context) {
  if (active_ != 0) {
    if (getBackground() != nullptr) getBackground()->draw(context, size_, offset_, 1.0f);
    if (!text_.empty()) {
      context->setFont(kNormalFontVerySmall);
      context->setFontColor(kCaptionTextColor);
      // The text runs from 81 pixels in to 2 pixels short of the right edge, to the right of the
      // caption part of the picture.
      const CRect textRect(size_.left + 81, size_.top, size_.right - 2, size_.bottom);
      context->drawString(text_.c_str(), textRect, kCenterText);
    }
  }
  // Cleared even when nothing was drawn.
  setDirty(false);
}

// Hidden while inactive: a drag there would change a level the user cannot see.
CMouseEventResult CFrontReferenceControl::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) return kMouseEventNotHandled;
  return CAnimKnob4::onMouseDown(where, buttons);
}

bool CFrontReferenceControl::onWheel(const CPoint& where, float distance,
                                     const CButtonState& buttons) {
  if (active_ == 0) return false;
  return CAnimKnob4::onWheel(where, distance, buttons);
}

CMouseEventResult CFrontReferenceControl::onMouseEntered(CPoint& where,
                                                         const CButtonState& buttons) {
  if (active_ != 0)
    showHint(getTag(), 0.0f);
  else
    clearHint();
  return kMouseEventHandled;
}

CMouseEventResult CFrontReferenceControl::onMouseExited(CPoint& where,
                                                        const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool CFrontReferenceControl::isTypeOf(const char* className) const {
  // Matches its own name first, then every name the knob chain accepts.
  return (className != nullptr && std::strcmp(className, "CFrontReferenceControl") == 0) ||
         CAnimKnob4::isTypeOf(className);
}
