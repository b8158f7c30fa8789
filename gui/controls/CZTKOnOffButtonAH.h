#pragma once

#include "gui/controls/CZTKActiveControl.h"
#include "gui/controls/CZTKOnOffButtonH.h"

// An on/off button that is inert while inactive; its hint then says how to
// make it work.
class CZTKOnOffButtonAH : public CZTKOnOffButtonH, public CZTKActiveControl {
 public:
  CZTKOnOffButtonAH(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                    int32_t style = 0);

  void setActive(int active) override;

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
