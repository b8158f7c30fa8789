#pragma once

#include "gui/toolkit/CControl.h"

// Two pictures stacked: off on top, on below; on from 0.5. The wheel toggles,
// or with the directional option only switches towards its direction.
class CZTKOnOffButton : public CControl {
 public:
  CZTKOnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  int32_t style = 0);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  int32_t getStyle() const { return style_; }
  void setStyle(int32_t style) { style_ = style; }
  // Directional: wheel up switches on, down switches off (after the inversion).
  void setWheelDirectional(bool directional) { wheelDirectional_ = directional; }
  bool getWheelDirectional() const { return wheelDirectional_; }
  // The wheel distance is negated unless this is set.
  void setWheelNotInverted(bool notInverted) { wheelNotInverted_ = notInverted; }
  bool getWheelNotInverted() const { return wheelNotInverted_; }

  bool isTypeOf(const char* className) const override;

 private:
  int32_t style_;
  bool wheelDirectional_ = false;
  bool wheelNotInverted_ = false;
};
