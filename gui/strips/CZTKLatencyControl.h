#pragma once

#include "base/ParameterRanges.h"
#include "gui/toolkit/CAnimKnob.h"

// The lag time as three digits with up and down arrows: 0 to 999 ms over the
// value 0..1. A double-click on the digits asks the strip to adopt the
// host's output latency instead of a value of its own.
class CZTKLatencyControl : public CAnimKnob {
 public:
  static constexpr float kStep = 10.0f / static_cast<float>(ranges::kMaxLagMs);
  static constexpr float kFineStep = ranges::kLagValuePerMs;
  static constexpr CCoord kFrameHeight = 40;

  // `bitmap`: body, up arrow and down arrow, each kFrameHeight high.
  CZTKLatencyControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* bitmap);

  void draw(CDrawContext* context) override;
  CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
  bool onWheel(const CPoint& where, float distance, const CButtonState& buttons) override;

  // Set by a double-click; the listener clears it once it has acted on it.
  bool getAdoptLatency() const { return adoptLatency_; }
  void clearAdoptLatency() { adoptLatency_ = false; }
  void setWheelFineFactor(float factor) { wheelFineFactor_ = factor; }

  // The milliseconds a value shows, 0 to 999.
  static int milliseconds(float value);

  bool isTypeOf(const char* className) const override;

 private:
  void stepBy(float delta);

  CCoord lastY_ = 0;
  float wheelFineFactor_ = 0.1f;
  bool adoptLatency_ = false;
};
