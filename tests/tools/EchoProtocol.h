// What the tests and the echo test plug-in agree on.
#pragma once

#include <cstdint>

#include "platform/Vst24.h"

namespace echo {

constexpr int32_t kUniqueId = vst::fourCC('E', 'c', 'h', 'o');
constexpr int32_t kNumParams = 4;
constexpr int32_t kGainParam = 0;       // output = input x value x 2
constexpr int32_t kSwitchParam = 2;     // announces itself as a switch
constexpr int32_t kLongLabelParam = 3;  // writes a label far beyond 8 characters
constexpr int kLongLabelLength = 40;

// effVendorSpecific with this index and value = HostRequest*: the plug-in
// makes that host call with its own AEffect* and stores the answer.
constexpr int32_t kAskHost = 0x41736B48;
struct HostRequest {
  int32_t opcode;
  int32_t index;
  intptr_t value;
  float opt;
  intptr_t answer;
};

// At construction the plug-in calls audioMasterVendorSpecific with this
// index and value = the number of live instances, itself included.
constexpr int32_t kLiveCountReport = 0x4C697665;

// Chunk: magic, preset flag, then the parameter values as floats.
constexpr int32_t kChunkMagic = vst::fourCC('E', 'C', 'h', 'k');
constexpr int32_t kChunkSize = 8 + 4 * kNumParams;

}  // namespace echo
