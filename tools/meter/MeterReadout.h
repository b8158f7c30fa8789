// One look at the selected meter, taken the way a meter panel takes it:
// readValue for every readout, then queryOver for every channel.
#pragma once

#include "base/MeterType.h"

class Templete;

struct MeterReadout {
  MeterType meterType = MeterType::kVU;
  double value[2] = {};  // VU needle or RMS/PPM level (1.0 = reference)
  double hold[2] = {};
  double meanSquare[2] = {};  // 0 but for the RMS meter
  double over[2] = {};        // 1 over now, 0 over earlier, -1 never

  static MeterReadout take(Templete& effect, double fraction);
  // Decibels relative to the reference; -inf for silence.
  static double toDb(double linear);
  // The RMS panel's reading of a mean square: sqrt(ms) x 1.4142, so that a
  // sine reads its peak level; in dB, -inf for silence.
  static double rmsReadingDb(double meanSquare);
};
