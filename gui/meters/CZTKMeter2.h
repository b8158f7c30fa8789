// A needle meter view: the pivot, the radii of the needle and of the hold
// marker, the over LED, whether the hold marker shows, and the readings.
// Every kind draws through the one routine here, driven by its meter face
// (law, colours, face bitmap, RMS needle); the kinds' classes only pick
// their face.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CPoint.h"
#include "gui/toolkit/CRect.h"
#include "gui/toolkit/SharedPointer.h"

class CBitmap;
class CDrawContext;
namespace meterface {
struct NeedleFace;
}

class CZTKMeter2 : public CControl {
 public:
  static constexpr int32_t kTag = params::kResetOvers;
  // ledState: the over LED's three states, as queryOver reports them.
  enum LedState : int32_t { kLedOff = -1, kLedLatched = 0, kLedFresh = 1 };
  // Height of one frame of the LED filmstrip (dark, dim red, bright red).
  static constexpr CCoord kLedFrameHeight = 20;
  static constexpr CCoord kNeedleWidth = 2.4;
  static constexpr CCoord kCoreWidth = 0.6;
  // A new reading repaints the view only once it moves a needle's or the
  // hold marker's far end this far from where it was last drawn, in device
  // pixels. A quarter pixel changes an anti-aliased edge by less than one
  // grey step in four, which nobody sees at a meter's speed; and because
  // the step is taken from what was drawn, a slow needle still catches up
  // and a steady one stops repainting altogether. A reading given again
  // unchanged (the audio stopped) is drawn exactly.
  static constexpr double kVisibleStep = 0.25;

  // A bare meter view: no law, draws nothing.
  CZTKMeter2(const CRect& size, CControlListener* listener, int32_t tag = kTag);
  // A view of `face`'s kind with its top-left at `origin`; `faceBitmap`
  // (when the kind has one) and `led` are remembered by the view.
  CZTKMeter2(const meterface::NeedleFace& face, const CPoint& origin, CControlListener* listener,
             int32_t tag, CBitmap* faceBitmap, CBitmap* led);
  ~CZTKMeter2() override;

  // Needle angle for a reading: radians, counter-clockwise from the pivot's
  // right-hand horizontal. The meter's law; a bare view has none.
  virtual double angleOf(float value) const;
  // The reading as the needle may show it: limited to the face's floor and
  // ceiling; not a number keeps `shown` or falls to the floor, by the face.
  static float clampReading(const meterface::NeedleFace& face, double reading, float shown);
  float clampReading(double reading, float shown) const;

  void draw(CDrawContext* context) override;
  // Its face bitmap covers it.
  bool isOpaque(const CDrawContext& context) const override;
  // A view made dirty by its readings alone invalidates only where its
  // needles and marker were drawn and where they go now.
  void invalid() override;
  void setDirty(bool dirty = true) override;
  bool isDirty() const override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CView* newCopy() const override;
  bool isTypeOf(const char* className) const override;

  // The LED, hold visibility and back light mark the view dirty when they
  // change; the readings when they move what is drawn by kVisibleStep.
  void setLedState(int32_t state);
  int32_t getLedState() const { return ledState_; }
  void setHoldVisible(bool visible);
  bool getHoldVisible() const { return holdVisible_; }
  void setNeedleValue(float v);
  float getNeedleValue() const { return needleValue_; }
  void setHoldValue(float v);
  float getHoldValue() const { return holdValue_; }
  void setRmsValue(float v);
  float getRmsValue() const { return rmsValue_; }
  void setBacklightIndex(int32_t index);
  int32_t getBacklightIndex() const { return backlightIndex_; }
  // Device pixels per unit of the view's coordinates (1 until the editor
  // is drawn scaled): how far a visible step is in angle.
  void setDrawScale(double scale);
  double getDrawScale() const { return drawScale_; }

  const CPoint& getPivot() const { return pivot_; }
  const CRect& getLedRect() const { return ledRect_; }
  CBitmap* getLedBitmap() const { return ledBitmap_.get(); }
  CBitmap* getFaceBitmap() const { return faceBitmap_.get(); }
  const CRect& getBottomStrip() const { return bottomStrip_; }
  float getNeedleInner() const { return needleInner_; }
  float getNeedleOuter() const { return needleOuter_; }
  float getHoldInner() const { return holdInner_; }
  float getHoldOuter() const { return holdOuter_; }

 private:
  void copyMeterFields(const CZTKMeter2& from);
  // Draws the LED frame that ledState selects.
  void drawLed(CDrawContext* context);
  // A line along angle `a` from radius r1 to r2 about the pivot.
  void drawRadial(CDrawContext* context, double a, double r1, double r2, const CColor& color);
  // Stores `v` in `slot`; dirty once the end at `radius` moves a visible
  // step from `drawnAngle`, or when `v` comes again and is not what was
  // drawn (before the first draw, on any change).
  void setReading(float* slot, float v, double drawnAngle, double radius, bool shown);
  void markMoved();
  // The bounds of every needle and the marker that moved, as drawn and
  // as they are now (in the parent's coordinates, like the view's size).
  CRect sweptRect() const;

  const meterface::NeedleFace* face_ = nullptr;
  float needleInner_ = 0;
  float needleOuter_ = 0;
  float holdInner_ = 0;
  float holdOuter_ = 0;
  CPoint pivot_;
  int32_t ledState_ = kLedOff;
  bool holdVisible_ = false;
  SharedPointer<CBitmap> ledBitmap_;
  CRect ledRect_;
  SharedPointer<CBitmap> faceBitmap_;
  CRect bottomStrip_;
  float needleValue_ = 0;
  float holdValue_ = 0;
  float rmsValue_ = 0;
  int32_t backlightIndex_ = 0;
  double drawScale_ = 1.0;
  // The angles of the last draw.
  bool drawn_ = false;
  bool partial_ = false;  // dirty by readings only
  // Drawn through a clip that left part of a moved needle where it was:
  // what the screen shows is known only after a whole repaint.
  bool stale_ = false;
  double drawnNeedle_ = 0;
  double drawnHold_ = 0;
  double drawnRms_ = 0;
};
