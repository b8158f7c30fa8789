// Signals, block feeding and a clean settings store for the meter tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "meters/MeterEngine.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettingsStore.h"
#include "platform/Registry.h"

namespace metertest {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f};

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

inline std::vector<float> sine(double rate, double hz, double peak, double seconds) {
  std::vector<float> s(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(peak * std::sin(2.0 * kPi * hz * i / rate));
  return s;
}

inline std::vector<float> constant(double value, size_t n) {
  return std::vector<float>(n, static_cast<float>(value));
}

inline size_t samples(double rate, double ms) {
  return static_cast<size_t>(rate * ms * 0.001 + 0.5);
}

// Feeds left/right in blocks of `block` frames (0: one empty call, then the
// whole signal in one block), stereo or mono.
inline void feed(MeterEngine& e, const std::vector<float>& left, const std::vector<float>& right,
                 size_t block, bool stereo = true) {
  float* ch[2];
  if (block == 0) {
    ch[0] = const_cast<float*>(left.data());
    ch[1] = const_cast<float*>(right.data());
    e.measure(ch, 0, stereo);
    block = left.size() > 0 ? left.size() : 1;
  }
  for (size_t at = 0; at < left.size(); at += block) {
    const size_t n = std::min(block, left.size() - at);
    ch[0] = const_cast<float*>(left.data() + at);
    ch[1] = const_cast<float*>(right.data() + at);
    e.measure(ch, static_cast<int32_t>(n), stereo);
  }
}

inline void feed(MeterEngine& e, const std::vector<float>& both, size_t block = 64) {
  feed(e, both, both, block, true);
}

inline void prepare(MeterEngine& e, float rate) { e.prepare(rate); }

// What a panel reads a whole block on; with the lag off that is the value
// the last block left.
inline double readout(MeterEngine& e, MeterEngine::Readout what, int ch = 0) {
  return e.readValue(1.0, what, ch);
}

// Stands in for the effect: clamps like it, forwards to one engine and
// remembers every push.
template <class Engine>
class ForwardingOwner final : public MeterOwner {
 public:
  void setParameter(int32_t index, float value) override {
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    calls.push_back({index, value});
    if (engine != nullptr) engine->setParameter(index, value);
  }
  struct Call {
    int32_t index;
    float value;
  };
  Engine* engine = nullptr;
  std::vector<Call> calls;
};

// Every test starts from an empty registry key, freshly loaded sets and the
// Session mode.
class MeterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = MeterSettingsStore::kFirstIndex; i <= MeterSettingsStore::kLastIndex; ++i) {
      if (MeterSettingsStore::hasSetting(i)) {
        registry::deleteValue(MeterSettingsStore::kKeyPath, MeterSettingsStore::valueName(i));
      }
    }
    MeterSettingsStore::reloadFromRegistry();
    MeterSettingsStore::setCurrentMode(MeterSettingsStore::kModeSession);
  }
  void TearDown() override { SetUp(); }
};

}  // namespace metertest
