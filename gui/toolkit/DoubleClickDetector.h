#pragma once

#include <cstdint>

#include "gui/toolkit/CPoint.h"

// For window systems without double clicks of their own: a press of the
// same button within 400 ms and 4 pixels of the previous press is double.
// A double click does not start another one.
class DoubleClickDetector {
 public:
  static constexpr uint32_t kMaxIntervalMs = 400;
  static constexpr CCoord kMaxDistance = 4;

  bool onPress(uint32_t timeMs, int32_t button, const CPoint& where);
  void reset() { havePrevious_ = false; }

 private:
  bool havePrevious_ = false;
  uint32_t lastTime_ = 0;
  int32_t lastButton_ = 0;
  CPoint lastWhere_;
};
