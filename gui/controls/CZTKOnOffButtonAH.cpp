/*
 * Puts an active/inactive gate in front of the hinting on/off button. While active_ is 0, presses,
 * drags and wheel turns are swallowed, and hovering shows the gating hint with value 0. While
 * active, input reaches the plain on/off button and hovering shows no hint. setActive clears a
 * showing hint when the button becomes usable.
 */
#include "gui/controls/CZTKOnOffButtonAH.h"

#include <cstring>

CZTKOnOffButtonAH::CZTKOnOffButtonAH(const CRect& size, CControlListener* listener, int32_t tag,
                                     CBitmap* background, int32_t style)
    : CZTKOnOffButtonH(size, listener, tag, background, style) {}

void CZTKOnOffButtonAH::setActive(int active) {
  // Taken before the base call so that it compares with the previous state: only a change from 0
  // to nonzero clears the hint.
  const bool becomesActive = active != 0 && active_ == 0;
  CZTKActiveControl::setActive(active);
  setDirty(true);
  if (becomesActive) clearHint();
}

CMouseEventResult CZTKOnOffButtonAH::onMouseDown(CPoint& where, const CButtonState& buttons) {
  // Swallowed rather than refused, so nothing else acts on a press over a disabled button.
  if (active_ == 0) return kMouseEventHandled;
  // The gating hint is the only one these buttons show: skip the state hint.
  return CZTKOnOffButton::onMouseDown(where, buttons);
}

CMouseEventResult CZTKOnOffButtonAH::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (active_ == 0) return kMouseEventHandled;
  return CZTKOnOffButton::onMouseMoved(where, buttons);
}

bool CZTKOnOffButtonAH::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  if (active_ == 0) return true;
  return CZTKOnOffButton::onWheel(where, distance, buttons);
}

CMouseEventResult CZTKOnOffButtonAH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  // The hint is shown with value 0 whatever the button's state, because the gating text does not
  // depend on it.
  if (active_ == 0)
    showHint(getTag(), 0.0f);
  else
    clearHint();
  return kMouseEventHandled;
}

CMouseEventResult CZTKOnOffButtonAH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool CZTKOnOffButtonAH::isTypeOf(const char* className) const {
  // A null name skips the own-name test and goes up the base chain.
  return (className != nullptr && std::strcmp(className, "CZTKOnOffButtonAH") == 0) ||
         CZTKOnOffButtonH::isTypeOf(className);
}
