/*
 * Tests the VU meter engine: its construction defaults, parameter displays, hold-time grid, needle
 * damping per type, steady-state reading, section choice, hold timing and the effect of suspend
 * and reset. Internal state is read through EngineProbe, and the meter is driven with the
 * MeterTest helpers prepare, feed and readout. The central test plays noise through the meter in
 * several block sizes and, after every block, compares needle, hold and section index with
 * StrictNeedle. StrictNeedle steps each channel one sample at a time in the order its code is
 * written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "EngineProbe.h"
#include "MeterTestSupport.h"
#include "meters/VUmeter.h"

using namespace metertest;

namespace {

class VUmeterTest : public MeterTest {};

// The needle and its hold as written, one channel and one sample at a time,
// each output kept with its offset: what the engine's vector loop, which
// orders the feedback differently, is held against.
struct StrictNeedle {
  // Points at the meter's own bank rather than a copy, and loads the coefficients on every step,
  // so the bank must outlive this model.
  const NeedleBank* bank;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  // One tiny offset per section, starting at 1e-12. Its sign flips each time that section runs, so
  // it alternates between +1e-12 and -1e-12.
  double offsets[NeedleBank::kSections];
  // The section for the next sample, chosen from the previous output's deflection; it starts at
  // section 0.
  int index = 0;
  double needle = VUmeter::kRest, hold = VUmeter::kRest;
  // Samples since the hold was last raised, stopped at kHoldCounterCap.
  int counter = 0;

  explicit StrictNeedle(const NeedleBank& b) : bank(&b) {
    for (double& d : offsets) d = 1e-12;
  }
  // `in` is the rectified input already scaled by the reference and by 1.56. The hold is raised,
  // and its counter reset, whenever the needle reaches it. Once the counter reaches holdCount, the
  // hold moves toward 0 by `decay` of its distance on every sample.
  void step(double in, int holdCount, double decay) {
    const NeedleSection& s = bank->section(index);
    double& d = offsets[index];
    d = -d;
    const double u = in + d;
    const double y =
        s.b0.load() * u + s.b1.load() * x1 + s.b2.load() * x2 - s.a1.load() * y1 - s.a2.load() * y2;
    x2 = x1;
    x1 = u;
    y2 = y1;
    y1 = y + d;
    const float out = static_cast<float>(y);
    const float c = std::fmin(std::fmax(out, 0.0f), 1.0f);
    // The output is clamped to 0..1 and rounded to one of 16 sections; an output of 0.5 gives 15 *
    // 0.5 + 0.5 = 8, so section 8.
    index = static_cast<int>(15.0f * c + 0.5f);
    needle = out;
    if (needle >= hold) {
      hold = needle;
      counter = 0;
    }
    // The counter is tested before it is incremented, so decay starts on the sample where exactly
    // holdCount samples have passed since the last reset.
    if (counter >= holdCount) hold += (0.0 - hold) * decay;
    counter += counter < metertime::kHoldCounterCap ? 1 : 0;
  }
};

}  // namespace

TEST_F(VUmeterTest, ConstructionAppliesTheDefaultsAndRestsTheNeedles) {
  VUmeter vu(nullptr);
  EXPECT_EQ(vu.getParameter(params::kVuReference), 0.25f);
  EXPECT_EQ(vu.getParameter(params::kVuIntegration), 0.5f);
  EXPECT_EQ(vu.getParameter(params::kVuBacklight), 0.5f);
  EXPECT_EQ(vu.getParameter(82), 0.0f);
  EXPECT_EQ(vu.getParameter(92), 0.0f);
  // The internal integration time at the default is 350.1 ms, even though the display reads 300ms.
  EXPECT_NEAR(EngineProbe::integrationMs(vu), 350.1, 1e-6);
  EXPECT_EQ(EngineProbe::overLag(vu).overTag(), 3.0);
  EXPECT_EQ(EngineProbe::overLag(vu).samplesPerTick(), 44);
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(EngineProbe::needle(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::hold(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::previousNeedle(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::previousHold(vu, c), -0.05);
    // An over reading of -1.0 is the rested value, both inside the lag and through queryOver.
    EXPECT_EQ(EngineProbe::overLag(vu).overRun(c), -1.0);
    EXPECT_EQ(vu.queryOver(c), -1.0);
  }
}

TEST_F(VUmeterTest, DisplaysShowTheScaleFigures) {
  VUmeter vu(nullptr);
  char text[32];
  vu.getParameterDisplay(params::kVuReference, text);
  EXPECT_STREQ(text, "-18.0dBFS");
  vu.getParameterDisplay(params::kVuIntegration, text);
  EXPECT_STREQ(text, "300ms");
  vu.getParameterDisplay(params::kVuHoldTime, text);
  EXPECT_STREQ(text, "1.00s");
  vu.setParameter(params::kVuIntegration, 0.0f);
  vu.getParameterDisplay(params::kVuIntegration, text);
  EXPECT_STREQ(text, "53ms");
  vu.setParameter(params::kVuIntegration, 1.0f);
  vu.getParameterDisplay(params::kVuIntegration, text);
  EXPECT_STREQ(text, "1697ms");
  // A parameter that belongs to another meter must leave the caller's buffer untouched.
  std::strcpy(text, "keep");
  vu.getParameterDisplay(params::kPpmReference, text);
  EXPECT_STREQ(text, "keep");
}

// No prepare call is made, so the rate is 44100. Values snap to the grid: 0.4999 and 0.5 both give
// 1000 ms. The hold length is that time in samples, cast to float, so 1000 ms gives 44100.
TEST_F(VUmeterTest, HoldTimeRoundsToTheGrid) {
  VUmeter vu(nullptr);
  const struct {
    float v;
    double ms;
  } cases[] = {{0.0875f, 144.5}, {0.0f, 100.0}, {1.0f, 10000.0}, {0.5f, 1000.0}, {0.4999f, 1000.0}};
  for (const auto& c : cases) {
    vu.setParameter(params::kVuHoldTime, c.v);
    EXPECT_NEAR(EngineProbe::holdTimeMs(vu), c.ms, 0.05) << c.v;
    EXPECT_EQ(EngineProbe::holdLength(vu),
              static_cast<float>(44100.0 * EngineProbe::holdTimeMs(vu) * 0.001));
  }
}

// Q runs linearly across the 16 sections from qAtRest to qAtFullScale; for type 1, section 5 is
// 0.85 - 5 * 0.42 / 15 = 0.71.
TEST_F(VUmeterTest, NeedleFrequencyAndDampingFollowTheType) {
  VUmeter vu(nullptr);
  EXPECT_NEAR(EngineProbe::needleFrequency(vu), 2.3706, 5e-5);
  EXPECT_EQ(EngineProbe::needleBank(vu, 0).qAtRest(), 0.68);
  EXPECT_EQ(EngineProbe::needleBank(vu, 1).qAtFullScale(), 0.55);
  EXPECT_NEAR(EngineProbe::needleBank(vu, 0).section(15).q(), 0.55, 1e-12);
  vu.setParameter(params::kVuType, 0.5f);  // exactly 0.5 is type 1
  EXPECT_NEAR(EngineProbe::needleFrequency(vu), 2.0996, 5e-5);
  EXPECT_EQ(EngineProbe::needleBank(vu, 0).qAtRest(), 0.85);
  EXPECT_NEAR(EngineProbe::needleBank(vu, 1).section(15).q(), 0.43, 1e-12);
  EXPECT_NEAR(EngineProbe::needleBank(vu, 1).section(5).q(), 0.85 - 5 * 0.42 / 15, 1e-12);
}

// A sine whose peak is at the default -18 dBFS reference settles at 0.6366 (the mean of a
// rectified sine relative to its peak) times 1.56, about 0.993.
TEST_F(VUmeterTest, SteadySineAtTheReferenceSettlesJustBelowZeroVU) {
  for (float rate : kRates) {
    VUmeter vu(nullptr);
    prepare(vu, rate);
    const double peak = dbToGain(-18.0);
    feed(vu, sine(rate, 1000.0, peak, 3.0), 512);
    for (int c = 0; c < 2; ++c) {
      EXPECT_NEAR(readout(vu, VUmeter::kNeedle, c), 0.6366 * 1.56, 0.004) << rate;
      EXPECT_LT(readout(vu, VUmeter::kNeedle, c), 1.0) << rate;
    }
  }
}

TEST_F(VUmeterTest, DeflectionChoosesTheSection) {
  VUmeter vu(nullptr);
  prepare(vu, 48000.0f);
  const NeedleBank& bank = EngineProbe::needleBank(vu, 0);
  EXPECT_EQ(bank.currentIndex(), 0);
  // Drive far past full scale, then let go: the needle rises through every
  // section, sits on the last, and undershoots back onto the first.
  std::vector<float> drive = constant(0.5, 24000);
  std::vector<float> quiet = constant(0.0, 48000);
  bool sawMiddle = false;
  for (size_t i = 0; i < drive.size(); ++i) {
    feed(vu, std::vector<float>(1, drive[i]), 1);
    const double n = readout(vu, VUmeter::kNeedle);
    // This is the same clamp and rounding that StrictNeedle uses, checked after every single
    // sample.
    const float clamped = static_cast<float>(n < 0 ? 0 : (n > 1 ? 1 : n));
    ASSERT_EQ(bank.currentIndex(), static_cast<int>(15.0f * clamped + 0.5f)) << i;
    sawMiddle = sawMiddle || bank.currentIndex() == 7;
  }
  EXPECT_TRUE(sawMiddle);
  EXPECT_EQ(bank.currentIndex(), 15);
  double lowest = 1.0;
  // The needle is read after each 64 samples so that the undershoot below 0 is caught.
  for (size_t at = 0; at < quiet.size(); at += 64) {
    feed(vu, std::vector<float>(64, 0.0f), 64);
    lowest = std::fmin(lowest, readout(vu, VUmeter::kNeedle));
  }
  EXPECT_LT(lowest, 0.0);
  EXPECT_EQ(bank.currentIndex(), 0);
}

TEST_F(VUmeterTest, NeedleAndHoldFollowTheStrictLawInEveryBlockSize) {
  // Noise bursts through every section, silence long enough for the hold to
  // expire and fall, then a quiet passage; the channels differ.
  const double rate = 48000.0;
  std::vector<float> left, right;
  uint32_t seed = 12345u;
  auto noise = [&seed]() {
    // A 32-bit linear congruential step; the top 24 bits, divided by 2^23 and shifted down by 1,
    // give a value in [-1, 1).
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  const struct {
    double seconds, level;
  } passages[] = {{0.4, 0.6}, {1.6, 0.0}, {0.5, 0.05}, {0.3, 0.9}, {0.4, 0.002}};
  for (const auto& p : passages) {
    for (size_t i = 0; i < static_cast<size_t>(rate * p.seconds); ++i) {
      left.push_back(static_cast<float>(p.level * noise()));
      right.push_back(static_cast<float>(0.5 * p.level * noise()));
    }
  }
  // A block of 37 does not divide the signal, so block edges land at varying offsets.
  for (size_t block : {size_t{1}, size_t{37}, size_t{512}}) {
    VUmeter vu(nullptr);
    prepare(vu, static_cast<float>(rate));
    const double inverse = EngineProbe::inverseReference(vu);
    const int holdCount = metertime::firstCountReaching(EngineProbe::holdLength(vu));
    // Per-sample fraction that brings the hold to 1/16 of its height over the integration time. At
    // 48000 Hz and 350.1 ms, that time is about 16805 samples, so decay is 1 - 0.0625^(1/16805).
    const double decay =
        1.0 - std::pow(0.0625, 1.0 / (rate * EngineProbe::integrationMs(vu) * 0.001));
    StrictNeedle strict[2] = {StrictNeedle(EngineProbe::needleBank(vu, 0)),
                              StrictNeedle(EngineProbe::needleBank(vu, 1))};
    double worst = 0.0;
    for (size_t at = 0; at < left.size(); at += block) {
      const size_t n = std::min(block, left.size() - at);
      float* ch[2] = {left.data() + at, right.data() + at};
      vu.measure(ch, static_cast<int32_t>(n), true);
      for (size_t i = at; i < at + n; ++i) {
        strict[0].step(std::fabs(static_cast<double>(left[i])) * inverse * 1.56, holdCount, decay);
        strict[1].step(std::fabs(static_cast<double>(right[i])) * inverse * 1.56, holdCount, decay);
      }
      for (int c = 0; c < 2; ++c) {
        const double values[][2] = {{EngineProbe::needle(vu, c), strict[c].needle},
                                    {EngineProbe::hold(vu, c), strict[c].hold}};
        for (const auto& v : values) {
          // The error is relative, with the denominator floored at 1e-3, so values near zero are
          // compared as absolute differences.
          const double off = std::fabs(v[0] - v[1]) / std::fmax(std::fabs(v[1]), 1e-3);
          worst = std::fmax(worst, off);
        }
        // The section index must match exactly, since a different section would change every later
        // sample.
        ASSERT_EQ(EngineProbe::needleBank(vu, c).currentIndex(), strict[c].index)
            << "block " << block << " at " << at;
      }
    }
    // Single-precision needles: the reordering moves one by its last bit at most.
    EXPECT_LT(worst, 2.5e-7) << "block " << block;
  }
}

TEST_F(VUmeterTest, HoldStaysForItsTimeThenFalls) {
  for (float rate : {44100.0f, 96000.0f}) {
    VUmeter vu(nullptr);
    prepare(vu, rate);
    feed(vu, sine(rate, 1000.0, dbToGain(-18.0), 0.5), 64);
    // Silence: the needle falls at once, the hold waits for 1 s.
    std::vector<float> quiet = constant(0.0, samples(rate, 900.0));
    const double held = readout(vu, MeterEngine::kHold);
    feed(vu, quiet, 64);
    EXPECT_GT(readout(vu, MeterEngine::kHold), readout(vu, VUmeter::kNeedle));
    EXPECT_NEAR(readout(vu, MeterEngine::kHold), held, held * 0.02) << rate;
    feed(vu, constant(0.0, samples(rate, 2000.0)), 64);
    EXPECT_LT(readout(vu, MeterEngine::kHold), held * 0.2) << rate;
  }
}

TEST_F(VUmeterTest, SuspendAndResetRestTheReadings) {
  VUmeter vu(nullptr);
  // No prepare call is made, so this runs at the default rate.
  feed(vu, constant(0.9, 4410), 64);
  EXPECT_GT(readout(vu, VUmeter::kNeedle), 0.5);
  vu.suspend();
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(EngineProbe::needle(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::hold(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::previousNeedle(vu, c), -0.05);
    EXPECT_EQ(EngineProbe::overLag(vu).overRun(c), -1.0);
  }
  feed(vu, constant(0.9, 4410), 64);
  const double hold = EngineProbe::hold(vu, 0);
  vu.resetForSampleRate();
  EXPECT_EQ(EngineProbe::needle(vu, 0), -0.05);
  EXPECT_EQ(EngineProbe::hold(vu, 0), hold);  // the rate reset leaves the holds alone
}
