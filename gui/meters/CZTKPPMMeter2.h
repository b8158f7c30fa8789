// The PPM view: needle and hold marker over the scale painted in the
// panel's background; no face of its own.
#pragma once

#include "gui/meters/CZTKMeter2.h"

class CZTKPPMMeter2 : public CZTKMeter2 {
 public:
  static constexpr CCoord kWidth = 250;
  static constexpr CCoord kHeight = 116;
  static constexpr float kInitial = 0.000001f;
  static constexpr float kFloor = 0.0001f;
  static constexpr float kCeiling = 32.0f;
  static constexpr CColor kNeedleColor{229, 218, 202, 255};
  static constexpr CColor kHoldColor{220, 0, 0, 255};

  // `led` is remembered by the view.
  CZTKPPMMeter2(const CPoint& origin, CControlListener* listener, int32_t tag, CBitmap* led);

  // Limited to the floor and ceiling; not a number gives the floor.
  static float clampReading(double reading);

  double angleOf(float value) const override;
  void draw(CDrawContext* context) override;
  CView* newCopy() const override;
  bool isTypeOf(const char* className) const override;

  void setNeedleValue(float v);
  float getNeedleValue() const { return needleValue_; }
  void setHoldValue(float v);
  float getHoldValue() const { return holdValue_; }

 private:
  float needleValue_ = kInitial;
  float holdValue_ = kInitial;
};
