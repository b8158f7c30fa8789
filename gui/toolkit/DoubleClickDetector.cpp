/*
 * Marks each press as double when it pairs with the previous unpaired press, keeping one press of
 * state.
 */
#include "gui/toolkit/DoubleClickDetector.h"

#include <cmath>

bool DoubleClickDetector::onPress(uint32_t timeMs, int32_t button, const CPoint& where) {
  // Unsigned difference: the X server's millisecond clock wraps.
  const bool isDouble = havePrevious_ && button == lastButton_ &&
                        static_cast<uint32_t>(timeMs - lastTime_) <= kMaxIntervalMs &&
                        std::fabs(where.x - lastWhere_.x) <= kMaxDistance &&
                        std::fabs(where.y - lastWhere_.y) <= kMaxDistance;
  // Cleared after a double so that a third quick press starts over. A previous time of 4294967040
  // and a current time of 100 give an interval of 356 ms.
  havePrevious_ = !isDouble;
  lastTime_ = timeMs;
  lastButton_ = button;
  lastWhere_ = where;
  return isDouble;
}
