/*
 * Declares the slider that is disabled while inactive. The hint mixin supplies its enter and exit
 * text, and the active mixin supplies active_ and setActive. Drawing and every input handler the
 * slider overrides are overridden again to test that flag first.
 */
#pragma once

#include "gui/controls/CZTKActiveControl.h"
#include "gui/controls/CZTKHintControl.h"
#include "gui/controls/CZTKSlider.h"

// A slider that is inert and drawn half transparent while inactive; its hint
// then says how to make it work.
class CZTKSliderAH : public CZTKSlider, public CZTKHintControl, public CZTKActiveControl {
 public:
  CZTKSliderAH(const CRect& size, CControlListener* listener, int32_t tag,
               const CPoint& offsetHandle, int32_t rangeHandle, CBitmap* handle,
               CBitmap* background, const CPoint& offset = CPoint(0, 0),
               int32_t style = kLeft | kHorizontal);

  // Marks the slider dirty so that the change of transparency is drawn.
  void setActive(int active) override;

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;

  bool isTypeOf(const char* className) const override;
};
