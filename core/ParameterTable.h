// The host-visible parameters as data: names, defaults and the step
// properties hosts use for their own controls.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"

namespace params {

enum class Steps { kSwitch, kFine, kThree, kLag };

struct ParameterInfo {
  const char* name;
  float defaultValue;  // GSIcal, Meter and the filter values take theirs elsewhere
  Steps steps;
};

extern const ParameterInfo kTable[kNamedCount];

}  // namespace params
