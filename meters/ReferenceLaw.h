// The reference level each engine's first setting selects, and the dB its
// display prints back from the gain.
#pragma once

#include <cmath>

namespace referencelaw {

// VU and PPM: whole dB from -24 to 0 dBFS.
constexpr int kVuPpmSteps = 24;
inline double vuPpmDb(float v) { return static_cast<double>(v) * kVuPpmSteps - kVuPpmSteps; }
// The float constant in the exponent is part of the law: the gain it gives
// is what the display prints back.
inline double vuPpmGain(float v) { return std::pow(10.0, vuPpmDb(v) * 0.05f); }

// RMS: tenths of a dB from -20 to +10 dBFS, rounded in single precision.
constexpr int kRmsSteps = 300;
inline float rmsDb(float v) {
  return static_cast<float>(static_cast<int>(static_cast<double>(v) * kRmsSteps + 0.5) * 0.1f -
                            20.0f);
}
inline double rmsGain(float v) { return std::pow(10.0, rmsDb(v) * 0.05); }

inline double gainToDb(double gain) { return 20.0 * std::log10(gain); }

}  // namespace referencelaw
