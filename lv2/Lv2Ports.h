// The LV2 face of the host-visible parameters: URIs, port symbols and the
// laws between a port's units and the effect's 0..1. The plug-in, its UI and
// the Turtle generator all read this, so a port is described once.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"

namespace lv2port {

constexpr const char* kVendorUri = "https://ztk-morvane.example";
constexpr const char* kPluginUri = "https://ztk-morvane.example/lv2/morvane";
constexpr const char* kUiUri = "https://ztk-morvane.example/lv2/morvane#ui";
constexpr const char* kChunkUri = "https://ztk-morvane.example/lv2/morvane#chunk";
// The bundle's name for the plug-in binary (a link to the VST2 module).
constexpr const char* kBinaryName = "ztk-morvane.so";

// Control port i is parameter i, so a UI writes a parameter to its own index;
// the audio ports follow.
enum Port : uint32_t {
  kInL = params::kNamedCount,
  kInR,
  kOutL,
  kOutR,
  kPortCount,
};

enum class Kind { kToggle, kChoice, kTrimDb, kHighPassHz, kLowPassHz, kLagMs };

struct ControlPort {
  const char* symbol;
  Kind kind;
  float minimum, maximum, defaultValue;  // in the port's units
};

// Null outside 0 .. kNamedCount - 1.
const ControlPort* controlPort(uint32_t port);
// "in_l", "in_r", "out_l", "out_r"; null for a control port.
const char* audioSymbol(uint32_t port);
// The choices of a toggle or choice port (2 or 3); 0 for the others.
int choiceCount(uint32_t port);

// A parameter value (0..1) as the port shows it, and back, through the same
// laws as the VST2 host's values take in the effect.
float toPort(uint32_t port, float value);
float fromPort(uint32_t port, float portValue);

}  // namespace lv2port
