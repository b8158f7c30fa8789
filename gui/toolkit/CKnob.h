/*
 * Declares the knob control and three knob mode constants. The knob keeps an optional handle
 * bitmap, the drag's start point and start value, and a zoom factor. Under Shift, the zoom factor
 * divides the per-pixel drag step.
 */
#pragma once

#include "gui/toolkit/CControl.h"

enum CKnobMode : int32_t { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// A rotary control. The base drags linearly (right or up raises the value,
// 200 pixels for the whole range, ten times finer with Shift).
class CKnob : public CControl {
 public:
  CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
        CBitmap* handle = nullptr, const CPoint& offset = CPoint(0, 0));
  ~CKnob() override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  CBitmap* getHandleBitmap() const { return handle_; }
  const CPoint& getOffset() const { return offset_; }
  // Under Shift the per-pixel drag step is divided by this factor.
  void setZoomFactor(float factor) { zoomFactor_ = factor; }
  float getZoomFactor() const { return zoomFactor_; }

  bool isTypeOf(const char* className) const override;

 protected:
  CPoint offset_;

 private:
  // May be null; remembered in the constructor and forgotten in the destructor.
  CBitmap* handle_;
  // Pointer position at the left press that began the drag.
  CPoint dragStart_;
  // Value at that press, the base every move adds to.
  float dragBase_ = 0.0f;
  // The default of 10 makes Shift dragging ten times finer.
  float zoomFactor_ = 10.0f;
};
