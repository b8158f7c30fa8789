// A needle meter view: the pivot, the radii of the needle and of the hold
// marker, the over LED and whether the hold marker shows. The subclasses
// hold the readings and draw them by their meter's law.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CPoint.h"
#include "gui/toolkit/CRect.h"

class CBitmap;
class CDrawContext;

class CZTKMeter2 : public CControl {
 public:
  static constexpr int32_t kTag = params::kResetOvers;
  // ledState: the over LED's three states, as queryOver reports them.
  enum LedState : int32_t { kLedOff = -1, kLedLatched = 0, kLedFresh = 1 };
  // Height of one frame of the LED filmstrip (dark, dim red, bright red).
  static constexpr CCoord kLedFrameHeight = 20;

  CZTKMeter2(const CRect& size, CControlListener* listener, int32_t tag = kTag);
  ~CZTKMeter2() override;

  // Needle angle for a reading: radians, counter-clockwise from the pivot's
  // right-hand horizontal. The meter's law; the base has none.
  virtual double angleOf(float value) const { return 0.0; }

  // Each subclass draws; a bare meter view draws nothing.
  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CView* newCopy() const override;
  bool isTypeOf(const char* className) const override;

  // Both mark the view dirty only when they change something.
  void setLedState(int32_t state);
  int32_t getLedState() const { return ledState_; }
  void setHoldVisible(bool visible);
  bool getHoldVisible() const { return holdVisible_; }
  const CPoint& getPivot() const { return pivot_; }
  const CRect& getLedRect() const { return ledRect_; }
  CBitmap* getLedBitmap() const { return ledBitmap_; }
  float getNeedleInner() const { return needleInner_; }
  float getNeedleOuter() const { return needleOuter_; }
  float getHoldInner() const { return holdInner_; }
  float getHoldOuter() const { return holdOuter_; }

 protected:
  // Keeps a reference to `bitmap`, releasing the one held before.
  static void hold(CBitmap** slot, CBitmap* bitmap);
  void copyMeterFields(const CZTKMeter2& from);
  // Draws the LED frame that ledState selects.
  void drawLed(CDrawContext* context);
  // A line along angle `a` from radius r1 to r2 about the pivot.
  void drawRadial(CDrawContext* context, double a, double r1, double r2, const CColor& color);
  // Anti-aliased, solid, 2.4 pixels: every needle starts from this.
  static void beginNeedles(CDrawContext* context);

  float needleInner_ = 0;
  float needleOuter_ = 0;
  float holdInner_ = 0;
  float holdOuter_ = 0;
  CPoint pivot_;
  int32_t ledState_ = kLedOff;
  bool holdVisible_ = false;
  CBitmap* ledBitmap_ = nullptr;
  CRect ledRect_;
};
