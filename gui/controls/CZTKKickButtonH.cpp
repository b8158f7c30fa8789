#include "gui/controls/CZTKKickButtonH.h"

#include <cstring>

CZTKKickButtonH::CZTKKickButtonH(const CRect& size, CControlListener* listener, int32_t tag,
                                 CBitmap* background, const CPoint& offset)
    : CZTKKickButton(size, listener, tag, background, offset) {}

CZTKKickButtonH::CZTKKickButtonH(const CRect& size, CControlListener* listener, int32_t tag,
                                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CZTKKickButton(size, listener, tag, heightOfOneImage, background, offset) {}

CMouseEventResult CZTKKickButtonH::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  showHint(getTag(), 0.0f);
  hover_ = true;
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CZTKKickButtonH::onMouseExited(CPoint& where, const CButtonState& buttons) {
  clearHint();
  hover_ = false;
  invalid();
  return kMouseEventHandled;
}

bool CZTKKickButtonH::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKKickButtonH") == 0) ||
         CZTKKickButton::isTypeOf(className);
}
