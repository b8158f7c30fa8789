/*
 * Keeps a hover hint in step with the on/off state. Entering shows the hint for the current
 * value_. A handled press, or a wheel turn that changes value_, shows it again with the new value.
 * Leaving clears it.
 */
#include "gui/controls/CZTKOnOffButtonH.h"

#include <cstring>

CZTKOnOffButtonH::CZTKOnOffButtonH(const CRect& size, CControlListener* listener, int32_t tag,
                                   CBitmap* background, int32_t style)
    : CZTKOnOffButton(size, listener, tag, background, style) {}

CMouseEventResult CZTKOnOffButtonH::onMouseDown(CPoint& where, const CButtonState& buttons) {
  // The base handles the press first, so value_ below is already the new state.
  const CMouseEventResult result = CZTKOnOffButton::onMouseDown(where, buttons);
  // The text depends on the state: it now names the opposite action.
  if (result != kMouseEventNotHandled) showHint(getTag(), value_);
  return result;
}

bool CZTKOnOffButtonH::onWheel(const CPoint& where, float distance, const CButtonState& buttons) {
  // Kept so that a wheel turn that leaves value_ as it was, for example at an end, does not show
  // the hint again.
  const float before = value_;
  const bool used = CZTKOnOffButton::onWheel(where, distance, buttons);
  if (value_ != before) showHint(getTag(), value_);
  return used;
}

CMouseEventResult CZTKOnOffButtonH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  showHint(getTag(), value_);
  return kMouseEventHandled;
}

CMouseEventResult CZTKOnOffButtonH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool CZTKOnOffButtonH::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKOnOffButtonH") == 0) ||
         CZTKOnOffButton::isTypeOf(className);
}
