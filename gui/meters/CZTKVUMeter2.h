// The VU meter view: a back-lit face with the scale, the needle and the
// red hold marker on it, and the face's lowest strip drawn again over the
// needle's root so that the needle comes out from under the face's edge.
#pragma once

#include "gui/meters/CZTKMeter2.h"

class CZTKVUMeter2 : public CZTKMeter2 {
 public:
  static constexpr CCoord kWidth = 250;
  static constexpr CCoord kHeight = 122;  // one face frame
  static constexpr int32_t kBacklightFrames = 5;
  static constexpr float kFloor = -0.05f;
  static constexpr float kCeiling = 1.5f;
  static constexpr CColor kNeedleColor{50, 45, 30, 255};
  static constexpr CColor kHoldColor{220, 0, 0, 255};

  // `face` (5 back-light frames) and `led` are remembered by the view.
  CZTKVUMeter2(const CPoint& origin, CControlListener* listener, int32_t tag, CBitmap* face,
               CBitmap* led);
  ~CZTKVUMeter2() override;

  // The reading as the needle may show it; a reading that is not a number
  // keeps `shown`.
  static float clampReading(double reading, float shown);
  // Back-light frame for the engine's back-light parameter.
  static int32_t backlightFor(float parameter);

  double angleOf(float value) const override;
  void draw(CDrawContext* context) override;
  CView* newCopy() const override;
  bool isTypeOf(const char* className) const override;

  void setNeedleValue(float v);
  float getNeedleValue() const { return needleValue_; }
  void setHoldValue(float v);
  float getHoldValue() const { return holdValue_; }
  void setBacklightIndex(int32_t index);
  int32_t getBacklightIndex() const { return backlightIndex_; }
  CBitmap* getFaceBitmap() const { return faceBitmap_; }
  const CRect& getBottomStrip() const { return bottomStrip_; }

 private:
  float needleValue_ = kFloor;
  float holdValue_ = kFloor;
  CBitmap* faceBitmap_ = nullptr;
  int32_t backlightIndex_ = 0;
  CRect bottomStrip_;
};
