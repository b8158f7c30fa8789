// The host-visible parameters as data: names, defaults and the step
// properties hosts use for their own controls.
#pragma once

#include <cstdint>

namespace params {

enum Index : int32_t {
  kProcess = 0,
  kTrim,
  kGSIcal,
  kMeter,
  kLRMS,
  kHold,
  kStrips,
  kShowFlt,
  kProcFlt,
  kHPStat,
  kHPSlope,
  kHPFreq,
  kLPStat,
  kLPSlope,
  kLPFreq,
  kShowLbl,
  kLagTime,
  kNamedCount,
  kHostCount = 64,
  kWriteGlobalDefaults = 65,
  kResetOvers = 67,
  kStripLabelChanged = 69,
  kRmsFirst = 72,
  kRmsLast = 81,
  kVuFirst = 83,
  kVuLast = 91,
  kPpmFirst = 93,
  kPpmLast = 100,
};

constexpr float kSpareValue = 0.5f;

enum class Steps { kSwitch, kFine, kThree, kLag };

struct ParameterInfo {
  const char* name;
  float defaultValue;  // GSIcal, Meter and the filter values take theirs elsewhere
  Steps steps;
};

extern const ParameterInfo kTable[kNamedCount];

inline bool isEngineIndex(int32_t i) {
  return (i >= kRmsFirst && i <= kRmsLast) || (i >= kVuFirst && i <= kVuLast) ||
         (i >= kPpmFirst && i <= kPpmLast);
}

}  // namespace params
