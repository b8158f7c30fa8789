/*
 * Gates the custom slider on active_. While inactive it draws at half the context's alpha,
 * swallows presses, drags and wheel turns, and shows the gating hint on hover with value 0. While
 * active it behaves as the plain slider and shows no hint. Becoming active clears a showing hint.
 */
#include "gui/controls/CZTKSliderAH.h"

#include <cstring>

#include "gui/toolkit/CDrawContext.h"

CZTKSliderAH::CZTKSliderAH(const CRect& size, CControlListener* listener, int32_t tag,
                           const CPoint& offsetHandle, int32_t rangeHandle, CBitmap* handle,
                           CBitmap* background, const CPoint& offset, int32_t style)
    : CZTKSlider(size, listener, tag, offsetHandle, rangeHandle, handle, background, offset,
                 style) {}

void CZTKSliderAH::setActive(int active) {
  // Read before the base call, so that only a change from 0 to nonzero counts.
  const bool becomesActive = active != 0 && active_ == 0;
  CZTKActiveControl::setActive(active);
  setDirty(true);
  if (becomesActive) clearHint();
}

void CZTKSliderAH::draw(CDrawContext* context) {
  if (active_ != 0) {
    CZTKSlider::draw(context);
    return;
  }
  const float alpha = context->getGlobalAlpha();
  // Example: a global alpha of 1 draws the slider at 0.5. The old alpha is put back afterwards, so
  // later views draw unchanged.
  context->setGlobalAlpha(alpha * 0.5f);
  CZTKSlider::draw(context);
  context->setGlobalAlpha(alpha);
}

CMouseEventResult CZTKSliderAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
  // Returned as handled, so the press neither moves the slider nor reaches anything else.
  if (active_ == 0) return kMouseEventHandled;
  return CZTKSlider::onMouseDown(where, buttons);
}

CMouseEventResult CZTKSliderAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) return kMouseEventHandled;
  return CZTKSlider::onMouseMoved(where, buttons);
}

bool CZTKSliderAH::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  // Returning true reports the turn as used, so it moves nothing while inactive.
  if (active_ == 0) return true;
  return CZTKSlider::onWheel(where, distance, buttons);
}

CMouseEventResult CZTKSliderAH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0)
    showHint(getTag(), 0.0f);
  else
    clearHint();
  return kMouseEventHandled;
}

CMouseEventResult CZTKSliderAH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool CZTKSliderAH::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKSliderAH") == 0) ||
         CZTKSlider::isTypeOf(className);
}
