#include "gui/controls/COnOffButtonH.h"

#include <cstring>

COnOffButtonH::COnOffButtonH(const CRect& size, CControlListener* listener, int32_t tag,
                             CBitmap* background, int32_t style)
    : COnOffButton(size, listener, tag, background, style) {}

CMouseEventResult COnOffButtonH::onMouseDown(CPoint& where, const CButtonState& buttons) {
  const CMouseEventResult result = COnOffButton::onMouseDown(where, buttons);
  if (result != kMouseEventNotHandled) showHint(getTag(), value_);
  return result;
}

CMouseEventResult COnOffButtonH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  showHint(getTag(), value_);
  return kMouseEventHandled;
}

CMouseEventResult COnOffButtonH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  return kMouseEventHandled;
}

bool COnOffButtonH::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "COnOffButtonH") == 0) ||
         COnOffButton::isTypeOf(className);
}
