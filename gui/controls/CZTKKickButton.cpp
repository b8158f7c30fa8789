#include "gui/controls/CZTKKickButton.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CZTKKickButton::CZTKKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                               CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, background, offset) {}

CZTKKickButton::CZTKKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                               CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, background, offset) {}

int32_t CZTKKickButton::getPictureIndex() const {
  if (hover_ && !pressed_) return 1;
  return pressed_ ? 2 : 0;
}

void CZTKKickButton::draw(CDrawContext* context) {
  if (getBackground() != nullptr)
    getBackground()->draw(
        context, size_, CPoint(offset_.x, getPictureIndex() * heightOfOneImage_ + offset_.y), 1.0f);
  setDirty(false);
}

CMouseEventResult CZTKKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton() || (doubleClickOnly_ && !buttons.isDoubleClick()))
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
  pressed_ = true;
  value_ = doubleClickOnly_ && (buttons & kControl) != 0 ? 0.5f : 1.0f;
  valueChanged();
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CZTKKickButton::onMouseUp(CPoint& where, const CButtonState& buttons) {
  value_ = 0.0f;
  pressed_ = false;
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CZTKKickButton::onMouseEntered(CPoint& where, const CButtonState& buttons) {
  hover_ = true;
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CZTKKickButton::onMouseExited(CPoint& where, const CButtonState& buttons) {
  hover_ = false;
  invalid();
  return kMouseEventHandled;
}

bool CZTKKickButton::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CZTKKickButton") == 0) ||
         CKickButton::isTypeOf(className);
}
