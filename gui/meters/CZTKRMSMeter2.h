// The RMS view: the RMS needle with its thin dark core, the level needle
// with a red tip on top of it, and the hold marker, over the dB scale
// painted in the panel's background.
#pragma once

#include "gui/meters/CZTKMeter2.h"

class CZTKRMSMeter2 : public CZTKMeter2 {
 public:
  static constexpr CCoord kWidth = 250;
  static constexpr CCoord kHeight = 116;
  static constexpr float kInitial = 0.000001f;
  static constexpr float kFloor = 0.0001f;
  static constexpr float kCeiling = 32.0f;
  static constexpr CColor kRmsColor{140, 118, 108, 255};
  static constexpr CColor kRmsCoreColor{0, 0, 0, 255};
  static constexpr CColor kLevelColor{237, 230, 201, 255};
  static constexpr CColor kLevelTipColor{160, 0, 0, 220};
  static constexpr CColor kHoldColor{255, 0, 0, 130};
  static constexpr CCoord kCoreWidth = 0.6;
  static constexpr CCoord kNeedleWidth = 2.4;

  // `led` is remembered by the view.
  CZTKRMSMeter2(const CPoint& origin, CControlListener* listener, int32_t tag, CBitmap* led);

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
  void setRmsValue(float v);
  float getRmsValue() const { return rmsValue_; }

 private:
  float needleValue_ = kInitial;  // the level
  float holdValue_ = kInitial;
  float rmsValue_ = kInitial;
};
