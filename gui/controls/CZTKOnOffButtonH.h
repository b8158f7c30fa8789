/*
 * Declares the on/off button that hints at its action. It joins the toolkit's on/off behaviour
 * with the hint mixin and overrides press, wheel, enter and exit, so the hint follows every change
 * of value.
 */
#pragma once

#include "gui/controls/CZTKHintControl.h"
#include "gui/controls/CZTKOnOffButton.h"

// An on/off button that names what a click would do.
class CZTKOnOffButtonH : public CZTKOnOffButton, public CZTKHintControl {
 public:
  CZTKOnOffButtonH(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                   int32_t style = 0);

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
