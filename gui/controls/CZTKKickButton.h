#pragma once

#include "gui/toolkit/CKickButton.h"

// A push button with three pictures stacked: 0 normal, 1 under the mouse,
// 2 held. It reports once, on the press.
class CZTKKickButton : public CKickButton {
 public:
  CZTKKickButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));
  CZTKKickButton(const CRect& size, CControlListener* listener, int32_t tag,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint(0, 0));

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  // The picture draw shows now: 0 normal, 1 hover, 2 pressed.
  int32_t getPictureIndex() const;
  bool isHover() const { return hover_; }
  bool isPressed() const { return pressed_; }
  // Reacts to double clicks alone; Control then reports 0.5 instead of 1.
  void setDoubleClickOnly(bool only) { doubleClickOnly_ = only; }
  bool isDoubleClickOnly() const { return doubleClickOnly_; }

  bool isTypeOf(const char* className) const override;

 protected:
  bool hover_ = false;
  bool doubleClickOnly_ = false;
  bool pressed_ = false;
};
