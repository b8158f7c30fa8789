#pragma once

#include "gui/toolkit/CSlider.h"

// A slider whose handle moves only when grabbed: a press beside the handle
// does nothing, and with Shift the handle follows the mouse more slowly
// (fine factor) without jumping when Shift is pressed or released.
class CZTKSlider : public CSlider {
 public:
  CZTKSlider(const CRect& size, CControlListener* listener, int32_t tag, const CPoint& offsetHandle,
             int32_t rangeHandle, CBitmap* handle, CBitmap* background,
             const CPoint& offset = CPoint(0, 0), int32_t style = kLeft | kHorizontal);

  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  // Drag speed with Shift held (1.0: as fast as the mouse).
  void setFineFactor(float factor) { fineFactor_ = factor; }
  float getFineFactor() const { return fineFactor_; }
  void setWheelStep(float step) { wheelStep_ = step; }
  float getWheelStep() const { return wheelStep_; }
  void setWheelFineFactor(float factor) { wheelFineFactor_ = factor; }
  float getWheelFineFactor() const { return wheelFineFactor_; }
  bool isGrabbed() const { return grabbed_; }

  bool isTypeOf(const char* className) const override;

 private:
  CCoord axis(const CPoint& p) const { return isVertical() ? p.y : p.x; }

  float fineFactor_ = 1.0f;
  float wheelStep_ = 0.025f;
  float wheelFineFactor_ = 0.1f;
  CButtonState dragButtons_;
  CCoord anchor_ = 0;
  bool grabbed_ = false;
};
