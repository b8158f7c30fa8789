// What the end-to-end tests may ask the panel test plug-in, through
// effVendorSpecific, about the panel it shows: the readings its needle
// views were last given, their over LEDs, and whether a back panel is open.
#pragma once

#include <cstdint>

namespace panelprobe {

constexpr int32_t kIndex = 0x7A706E6C;  // 'zpnl'
// The dispatcher's value: what to report into *(float*) ptr.
enum Query : int32_t {
  kLeftNeedle = 0,
  kRightNeedle = 1,
  kLeftLed = 2,
  kRightLed = 3,
  kBackPanelShown = 4,
  kShownMeter = 5,
};

}  // namespace panelprobe
