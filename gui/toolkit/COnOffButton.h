#pragma once

#include "gui/toolkit/CControl.h"

// Two pictures stacked: off on top, on below. A left press toggles.
class COnOffButton : public CControl {
 public:
  COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
               int32_t style = 0);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  int32_t getStyle() const { return style_; }
  void setStyle(int32_t style) { style_ = style; }

  bool isTypeOf(const char* className) const override;

 private:
  int32_t style_;
};
