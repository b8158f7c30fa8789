#pragma once

#include <cstdint>

#include "gui/toolkit/CRect.h"

// The path of the little sprite that walks over the tape label while its
// text is being typed: 95 steps, one at most every 30 ms, back home at step 0.
class TapeSpriteMotion {
 public:
  static constexpr int kSteps = 95;
  static constexpr uint32_t kStepMs = 30;

  explicit TapeSpriteMotion(const CRect& home = CRect());

  // Advances when kStepMs have passed since the last step; true when it did.
  bool tick(uint32_t nowMs);
  void setHome(const CRect& home);
  const CRect& getRect() const { return rect_; }
  int getStep() const { return step_; }

  // How far the sprite moves on entering `step`; (0, 0) for steps that rest.
  static CPoint offsetOf(int step);

 private:
  CRect home_;
  CRect rect_;
  int step_ = 0;
  uint32_t lastMs_ = 0;
  bool started_ = false;
};
