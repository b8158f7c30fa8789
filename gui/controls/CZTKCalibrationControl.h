#pragma once

#include "gui/toolkit/CControl.h"

// Global / Session / Instance (0, 0.5, 1): a click on one of the three words
// selects it. Three pictures stacked vertically.
class CZTKCalibrationControl : public CControl {
 public:
  CZTKCalibrationControl(const CRect& size, CControlListener* listener, int32_t tag,
                         CBitmap* background);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
