/*
 * A momentary button: it shows the next image down its strip while held and returns the value to
 * min on release. The listener hears max on the press and min on the release, the latter only if
 * the pointer is still over the button; dragging off and back just switches the image shown. Press
 * and release bracket one edit gesture.
 */
#include "gui/toolkit/CKickButton.h"

#include <cstring>

#include "gui/toolkit/CBitmap.h"

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                         CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, size.getHeight(), background, offset) {}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                         CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset_(offset) {
  setHeightOfOneImage(heightOfOneImage);
}

void CKickButton::setHeightOfOneImage(const CCoord& height) {
  heightOfOneImage_ = height;
  // Example: a 60-high bitmap with 20-high images counts 3 sub-images; a zero height leaves the
  // count as it was.
  if (getBackground() != nullptr && height > 0)
    subPixmaps_ = static_cast<int32_t>(getBackground()->getHeight() / height);
}

void CKickButton::draw(CDrawContext* context) {
  if (getBackground() != nullptr) {
    // The pressed state draws from one image height lower in the strip.
    const CCoord y = offset_.y + (value_ == max_ ? heightOfOneImage_ : 0);
    getBackground()->draw(context, size_, CPoint(offset_.x, y));
  }
  setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  beginEdit();
  value_ = max_;
  valueChanged();
  invalid();
  return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
  if (!buttons.isLeftButton()) return kMouseEventNotHandled;
  // Leaving the bounds while held shows the released image; coming back shows the pressed one
  // again.
  const float wanted = size_.pointInside(where) ? max_ : min_;
  if (wanted != value_) {
    value_ = wanted;
    invalid();
  }
  return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& where, const CButtonState& buttons) {
  const bool pressed = value_ == max_;
  value_ = min_;
  if (pressed) valueChanged();
  invalid();
  endEdit();
  return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CKickButton") == 0) ||
         CControl::isTypeOf(className);
}
