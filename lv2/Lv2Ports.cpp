/*
 * Describes each host-visible parameter as an LV2 control port. A table is built on first use from
 * params::kTable, holding a symbol made from each name and a minimum, maximum and default found
 * through toPort. kindOf picks each parameter's law. toPort and fromPort convert between the
 * effect's 0..1 and the port's units through the ranges functions, and round toggle and choice
 * ports to whole steps. Indices at or past kNamedCount give null or zero.
 */
#include "lv2/Lv2Ports.h"

#include <cmath>

#include "base/ParameterRanges.h"
#include "core/ParameterTable.h"

namespace lv2port {

namespace {

using params::Steps;

// A NaN passes through unchanged, since both comparisons are false.
float limit(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Four parameters have their own units; the rest are choices or toggles, and a three-step
// parameter is always a choice.
Kind kindOf(int32_t index) {
  switch (index) {
    case params::kTrim: return Kind::kTrimDb;
    case params::kHPFreq: return Kind::kHighPassHz;
    case params::kLPFreq: return Kind::kLowPassHz;
    case params::kLagTime: return Kind::kLagMs;
    // Two named choices that are no on/off.
    case params::kLRMS:
    case params::kHPSlope:
    case params::kLPSlope: return Kind::kChoice;
    default: return params::kTable[index].steps == Steps::kThree ? Kind::kChoice : Kind::kToggle;
  }
}

// Symbols are the names, lower case, with anything but letters and digits as '_'.
struct Table {
  // Sixteen bytes hold at most 15 characters and a zero; the array starts zeroed, so a shorter
  // symbol ends where its name does.
  char symbols[params::kNamedCount][16] = {};
  ControlPort ports[params::kNamedCount] = {};

  Table() {
    for (int i = 0; i < params::kNamedCount; ++i) {
      const char* name = params::kTable[i].name;
      int n = 0;
      for (; name[n] != '\0' && n < 15; ++n) {
        const char c = name[n];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Upper case becomes lower case, lower-case letters and digits stay, and anything else
        // becomes '_': "HP Freq" gives "hp_freq".
        symbols[i][n] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : alnum ? c : '_';
      }
      ControlPort& p = ports[i];
      p.symbol = symbols[i];
      p.kind = kindOf(i);
      const auto u = static_cast<uint32_t>(i);
      // The port's range is where the effect's 0 and 1 land under the port's law.
      p.minimum = toPort(u, 0.0f);
      p.maximum = toPort(u, 1.0f);
      p.defaultValue = toPort(u, params::kTable[i].defaultValue);
    }
  }
};

// Built on the first call; construction of a function-local static is thread-safe in C++11.
const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

const ControlPort* controlPort(uint32_t port) {
  return port < static_cast<uint32_t>(params::kNamedCount) ? &table().ports[port] : nullptr;
}

const char* audioSymbol(uint32_t port) {
  static const char* const kAudio[] = {"in_l", "in_r", "out_l", "out_r"};
  // Audio port numbers follow the control ports, so kInL is subtracted to index the names.
  return port >= kInL && port < kPortCount ? kAudio[port - kInL] : nullptr;
}

int choiceCount(uint32_t port) {
  if (port >= static_cast<uint32_t>(params::kNamedCount)) return 0;
  const Kind k = kindOf(static_cast<int32_t>(port));
  if (k != Kind::kToggle && k != Kind::kChoice) return 0;
  // Parameters that kindOf forces to be choices still get two choices unless their steps are
  // three.
  return params::kTable[port].steps == Steps::kThree ? 3 : 2;
}

float toPort(uint32_t port, float value) {
  if (port >= static_cast<uint32_t>(params::kNamedCount)) return 0.0f;
  switch (kindOf(static_cast<int32_t>(port))) {
    case Kind::kTrimDb: return ranges::trimDb(value);
    case Kind::kHighPassHz: return static_cast<float>(ranges::highPassHz(value));
    case Kind::kLowPassHz: return static_cast<float>(ranges::lowPassHz(value));
    case Kind::kLagMs: return static_cast<float>(ranges::lagMs(value));
    case Kind::kToggle:
    case Kind::kChoice: break;
  }
  // The highest choice index is passed: 2 for three choices, 1 for two.
  return static_cast<float>(ranges::choice(value, choiceCount(port) - 1));
}

float fromPort(uint32_t port, float x) {
  if (port >= static_cast<uint32_t>(params::kNamedCount)) return 0.0f;
  switch (kindOf(static_cast<int32_t>(port))) {
    case Kind::kTrimDb: return ranges::trimValue(x);
    case Kind::kHighPassHz: return ranges::highPassValue(x);
    case Kind::kLowPassHz: return ranges::lowPassValue(x);
    case Kind::kLagMs: return ranges::lagValue(x);
    case Kind::kToggle:
    case Kind::kChoice: break;
  }
  // The nearest choice, as the effect's own steps are (0, 0.5, 1 or 0, 1).
  if (std::isnan(x)) return x;
  const int steps = choiceCount(port) - 1;
  // Clamped to the choices, then rounded half up: with three choices, 1.4 gives floor(1.9) = 1,
  // which is 0.5, and 7 gives 2, which is 1.
  const float c = std::floor(limit(x, 0.0f, static_cast<float>(steps)) + 0.5f);
  return c / static_cast<float>(steps);
}

}  // namespace lv2port
