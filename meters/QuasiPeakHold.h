// One sample of a quasi-peak level and the hold that follows it, as the
// PPM and the RMS meter run it per channel.
#pragma once

#include "meters/MeterTime.h"

namespace quasipeak {

struct Coefficients {
  double attack;
  double release;
  double holdLength;  // samples the hold stays before it decays
};

// x: the rectified sample relative to the reference. The hold decays at
// the return rate once held for holdLength samples.
inline void step(double x, const Coefficients& k, double& level, double& hold, int& counter) {
  const double coefficient = x > level ? k.attack : k.release;
  level = metertime::denormalGuard(level + (x - level) * coefficient);
  if (level > hold) {
    hold = level;
    counter = 0;
  }
  if (counter >= k.holdLength) hold += (0.0 - hold) * k.release;
  counter += counter < metertime::kHoldCounterCap ? 1 : 0;
  hold = metertime::denormalGuard(hold);
}

}  // namespace quasipeak
