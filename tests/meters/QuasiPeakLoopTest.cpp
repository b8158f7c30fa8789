// The PPM's and the RMS meter's stereo loops against the per-sample law run
// one channel at a time: the falling runs, the restarts within them and the
// runs in which a hold expires must give what the law gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "EngineProbe.h"
#include "EngineTraits.h"
#include "MeterTestSupport.h"
#include "meters/MeterTime.h"
#include "meters/PPMmeter.h"
#include "meters/QuasiPeakHold.h"
#include "meters/RMSMeter.h"

using namespace metertest;

namespace {

// The mean square's share of a new sample; none in the PPM.
double rmsShare(const PPMmeter&) { return 0.0; }
double rmsShare(const RMSMeter& e) { return EngineProbe::rmsCoefficient(e); }

template <class Engine>
class QuasiPeakLoop : public MeterTest {};

using Engines = ::testing::Types<PPMmeter, RMSMeter>;
TYPED_TEST_SUITE(QuasiPeakLoop, Engines);

// Loud bursts with silences and quiet stretches between them, each channel
// on its own timing, so that levels rise, fall, holds restart and expire.
std::vector<float> bursts(size_t n, uint32_t seed, size_t period) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    const size_t phase = (i / period) % 4;
    s[i] = phase == 0 ? noise : (phase == 2 ? 0.05f * noise : 0.0f);
  }
  return s;
}

double relative(double a, double b) { return a == b ? 0.0 : std::fabs(a - b) / std::fabs(b); }

}  // namespace

TYPED_TEST(QuasiPeakLoop, StereoLoopGivesWhatThePerSampleLawGives) {
  using Engine = TypeParam;
  using P = EngineTraits<Engine>;
  const float rate = 48000.0f;
  const std::vector<float> left = bursts(30000, 7u, 2500), right = bursts(30000, 99u, 3100);
  const struct {
    float attack, hold;  // parameter values: 0 is the shortest time
    bool midSide;
    size_t block;
    bool retune;  // a new return time and reference halfway, between two blocks
  } cases[] = {{0.0f, 0.0f, false, 512, false}, {0.3f, 0.0f, true, 512, false},
               {0.3f, 0.1f, false, 37, false},  {0.0f, 0.0f, true, 4096, false},
               {1.0f, 0.5f, false, 64, false},  {0.3f, 0.1f, false, 512, true},
               {0.0f, 0.0f, true, 64, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "attack " << c.attack << ", hold " << c.hold << (c.midSide ? ", mid/side" : "")
                 << ", block " << c.block << (c.retune ? ", retuned" : ""));
    Engine e(nullptr);
    e.setParameter(P::kAttack, c.attack);
    e.setParameter(P::kHoldTime, c.hold);
    e.setParameter(P::kPrecise, 0.0f);
    e.setParameter(P::kMidSideType, 0.5f);  // the mid at 0.708
    e.setMidSide(c.midSide ? 1.0f : 0.0f);
    prepare(e, rate);
    auto coefficients = [&e, rate]() {
      return quasipeak::Coefficients(EngineProbe::attackCoefficient(e),
                                     metertime::returnCoefficient(rate, EngineProbe::returnMs(e)),
                                     EngineProbe::holdLength(e));
    };
    quasipeak::Coefficients k = coefficients();
    double inverse = 1.0 / EngineProbe::referenceGain(e);
    const double rms = rmsShare(e);
    bool retuned = false;
    quasipeak::State law[2] = {{0.0, 0.0, 0}, {0.0, 0.0, 0}};
    double meanSquare[2] = {0.0, 0.0};
    for (size_t at = 0; at < left.size(); at += c.block) {
      const size_t n = std::min(c.block, left.size() - at);
      if (c.retune && !retuned && at >= left.size() / 2) {
        // The group laws a block runs on must follow.
        e.setParameter(P::kReturn, 0.8f);
        e.setParameter(P::kReference, 0.6f);
        k = coefficients();
        inverse = 1.0 / EngineProbe::referenceGain(e);
        retuned = true;
      }
      float* ch[2] = {const_cast<float*>(left.data() + at), const_cast<float*>(right.data() + at)};
      e.measureStereo(ch, static_cast<int32_t>(n));
      for (size_t i = at; i < at + n; ++i) {
        const double l = left[i], r = right[i];
        const double a[2] = {std::fabs(c.midSide ? (l + r) * static_cast<double>(0.708f) : l),
                             std::fabs(c.midSide ? l - r : r)};
        for (int s = 0; s < 2; ++s) {
          const double x = a[s] * inverse;
          law[s].step(x, k);
          meanSquare[s] = meanSquare[s] * (1.0 - rms) + x * x * rms;
        }
      }
      for (int s = 0; s < 2; ++s) {
        law[s].settle();
        meanSquare[s] = metertime::denormalGuard(meanSquare[s]);
        ASSERT_LE(relative(EngineProbe::level(e, s), law[s].level), 1e-12) << at << " " << s;
        ASSERT_LE(relative(EngineProbe::hold(e, s), law[s].hold), 1e-12) << at << " " << s;
        if (rms > 0.0) {
          ASSERT_LE(relative(P::meanSquare(e, s), meanSquare[s]), 1e-12) << at << " " << s;
        }
      }
    }
  }
}

// A block may stop inside one of the loop's groups of samples; starting
// afresh leaves nothing of that group behind.
TYPED_TEST(QuasiPeakLoop, StartingAfreshLeavesNothingOfTheLastBlock) {
  using Engine = TypeParam;
  using P = EngineTraits<Engine>;
  const std::vector<float> loud(3, 0.9f);
  const std::vector<float> left = bursts(3000, 7u, 500), right = bursts(3000, 99u, 700);
  const struct {
    const char* name;
    float firstRate;
    void (*restart)(Engine&);
  } ways[] = {{"suspend", 48000.0f, [](Engine& e) { e.suspend(); }},
              {"new rate", 44100.0f, [](Engine& e) { prepare(e, 48000.0f); }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Engine fresh(nullptr), used(nullptr);
    prepare(fresh, 48000.0f);
    prepare(used, way.firstRate);
    feed(used, loud, loud, 3);
    way.restart(used);
    feed(fresh, left, right, 64);
    feed(used, left, right, 64);
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(EngineProbe::level(fresh, c), EngineProbe::level(used, c));
      EXPECT_EQ(EngineProbe::hold(fresh, c), EngineProbe::hold(used, c));
      EXPECT_EQ(P::meanSquare(fresh, c), P::meanSquare(used, c));
    }
  }
}
