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

// What the host shows for each choice of a parameter with named choices
// (the switches and three-way parameters); null for the others and for a
// choice out of range.
const char* choiceText(int32_t index, int choice);

}  // namespace params
