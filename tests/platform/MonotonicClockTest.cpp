#include "platform/MonotonicClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

// The editor divides the time since the last block by the block's length in
// seconds: the count must move forward in milliseconds, not in the clock's
// own units, and the seconds must be the same count. The bounds leave room
// for the tick's coarseness and for a loaded machine.
TEST(MonotonicClock, CountsMillisecondsForward) {
  const uint32_t before = monotonicMilliseconds();
  const double beforeSeconds = monotonicSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const uint32_t elapsed = monotonicMilliseconds() - before;
  EXPECT_GE(elapsed, 80u);
  EXPECT_LT(elapsed, 20000u);
  const double elapsedSeconds = monotonicSeconds() - beforeSeconds;
  EXPECT_GE(elapsedSeconds, 0.08);
  EXPECT_LT(elapsedSeconds, 20.0);
}
