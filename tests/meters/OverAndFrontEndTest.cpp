// Over thresholds and run rules, precise mode and the mid/side matrix, seen
// through the engines' readings.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineTraits.h"
#include "MeterTestSupport.h"

using namespace metertest;

namespace {

class OverTest : public MeterTest {};
class FrontEndTest : public MeterTest {};

// One quiet sample, three at `level`, then asks for an over (tag 1).
template <class Engine>
bool countsAsOver(Engine& e, double level) {
  e.setParameter(EngineTraits<Engine>::kOverTag, 0.0f);
  prepare(e, 44100.0f);
  feed(e, constant(0.0, 1), 1);
  feed(e, constant(level, 3), 3);
  return e.queryOver(0) == 1.0;
}

struct ThresholdCase {
  std::string name;
  std::function<bool(double)> over;  // builds a fresh engine, feeds the level
  double above;
  double below;
};

template <class Engine>
std::function<bool(double)> engineWith(std::vector<std::pair<int32_t, float>> params) {
  return [params](double level) {
    Engine e(nullptr);
    for (const auto& p : params) e.setParameter(p.first, p.second);
    return countsAsOver(e, level);
  };
}

}  // namespace

TEST_F(OverTest, ThresholdsOnBothSides) {
  const ThresholdCase cases[] = {
      {"VU 8 dB over -18 dBFS",
       engineWith<VUmeter>({{params::kVuReference, 0.25f}, {params::kVuOverReference, 0.0f}}),
       dbToGain(-9.9), dbToGain(-10.1)},
      {"VU -3 dBFS", engineWith<VUmeter>({{params::kVuOverReference, 0.34f}}), 0.7071, 0.7070},
      {"VU -1 dBFS", engineWith<VUmeter>({{params::kVuOverReference, 0.67f}}), 0.8913, 0.8912},
      {"VU 0 dBFS", engineWith<VUmeter>({{params::kVuOverReference, 1.0f}}), 1.0, 0.9999},
      {"PPM 8.15 dB over -12 dBFS",
       engineWith<PPMmeter>({{params::kPpmReference, 0.5f}, {params::kPpmOverReference, 0.0f}}),
       dbToGain(-3.8), dbToGain(-3.9)},
      {"PPM -3 dBFS", engineWith<PPMmeter>({{params::kPpmOverReference, 0.34f}}), 0.7071, 0.7070},
      {"PPM -1 dBFS", engineWith<PPMmeter>({{params::kPpmOverReference, 0.67f}}), 0.8913, 0.8912},
      {"PPM 0 dBFS", engineWith<PPMmeter>({{params::kPpmOverReference, 1.0f}}), 1.0, 0.9999},
      {"RMS -3 dBFS",
       engineWith<RMSMeter>({{params::kRmsOverReference, 0.5f}, {params::kRmsLedReference, 1.0f}}),
       0.7071, 0.7070},
      {"RMS -6 dBFS",
       engineWith<RMSMeter>({{params::kRmsOverReference, 0.0f}, {params::kRmsLedReference, 1.0f}}),
       dbToGain(-5.99), dbToGain(-6.01)},
      {"RMS -1 dBFS",
       engineWith<RMSMeter>(
           {{params::kRmsOverReference, 5.0f / 6.0f}, {params::kRmsLedReference, 1.0f}}),
       0.8913, 0.8912},
      {"RMS 0 dB over a -20 dB reference",
       engineWith<RMSMeter>({{params::kRmsReference, 0.0f},
                             {params::kRmsOverReference, 1.0f},
                             {params::kRmsLedReference, 0.0f}}),
       dbToGain(-19.9), dbToGain(-20.1)},
      {"RMS -2 dB under a +10 dB reference",
       engineWith<RMSMeter>({{params::kRmsReference, 1.0f},
                             {params::kRmsOverReference, 4.0f / 6.0f},
                             {params::kRmsLedReference, 0.0f}}),
       dbToGain(8.01), dbToGain(7.99)},
  };
  for (const ThresholdCase& c : cases) {
    EXPECT_TRUE(c.over(c.above)) << c.name;
    EXPECT_FALSE(c.over(c.below)) << c.name;
  }
}

TEST_F(OverTest, RunRules) {
  // overTag 3; each case: the samples (1 = at threshold, 0 = quiet) and the
  // answers of successive queryOver calls afterwards.
  const struct {
    const char* name;
    std::vector<int> samples;
    std::vector<double> answers;
  } cases[] = {
      {"a run of exactly three survives the quiet sample after it", {0, 1, 1, 1, 0}, {1.0, 0.0}},
      {"two are not enough", {0, 1, 1, 0, 1, 1, 0}, {-1.0}},
      {"a long run is reported once", {0, 1, 1, 1, 1, 1, 1, 1}, {1.0, 0.0, 0.0}},
      {"waits for the panel across quiet samples", {0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {1.0, 0.0}},
      {"the first sample after a reset only brings the counter to zero", {1, 1, 1, 0}, {-1.0}},
  };
  for (size_t block : {1, 3, 64}) {
    for (const auto& c : cases) {
      PPMmeter ppm(nullptr);
      ppm.setParameter(params::kPpmOverTag, 0.22f);
      ASSERT_EQ(EngineProbe::overLag(ppm).overTag(), 3.0);
      std::vector<float> s;
      for (int v : c.samples) s.push_back(v ? 1.0f : 0.0f);
      feed(ppm, s, block);
      for (double expected : c.answers)
        EXPECT_EQ(ppm.queryOver(0), expected) << c.name << " block " << block;
      EXPECT_EQ(ppm.queryOver(1), c.answers[0] == 1.0 ? 1.0 : -1.0) << c.name;
    }
  }
}

TEST_F(OverTest, EachOverIsReportedOnceWhileTheAudioThreadRuns) {
  // The panel consumes runs on its own thread while blocks are measured; a
  // consumption that lands inside a block must not come back at its end.
  PPMmeter ppm(nullptr);
  ppm.setParameter(params::kPpmOverTag, 0.22f);  // three samples
  constexpr int kBursts = 300;
  std::atomic<int> reported{0};
  std::atomic<bool> done{false};
  std::thread panel([&] {
    while (!done.load()) {
      if (ppm.queryOver(0) == 1.0) reported.fetch_add(1);
    }
  });
  std::vector<float> burst(64, 0.0f);
  for (int i = 10; i < 20; ++i) burst[i] = 1.0f;
  const std::vector<float> quiet(64, 0.0f);
  for (int b = 0; b < kBursts; ++b) {
    feed(ppm, burst, 64);
    while (reported.load() <= b) feed(ppm, quiet, 64);
    for (int i = 0; i < 20; ++i) feed(ppm, quiet, 64);
  }
  done.store(true);
  panel.join();
  EXPECT_EQ(reported.load(), kBursts);
}

TEST_F(OverTest, ResetClearsLatchesAndHoldMaxima) {
  RMSMeter rms(nullptr);
  rms.setParameter(params::kRmsOverTag, 0.0f);
  rms.setParameter(params::kRmsHoldTime, 0.0f);  // 0.1 s
  rms.setParameter(params::kRmsReturn, 0.0f);    // to 1/16 in 0.1 s
  rms.setHold(0.5f);                             // infinite
  feed(rms, constant(0.0, 1), 1);
  feed(rms, constant(1.0, 4), 4);
  double peak[2];
  for (int c = 0; c < 2; ++c) peak[c] = rms.readShownHold(1.0, c);
  feed(rms, constant(0.0, 22050), 64);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(rms.readShownHold(1.0, c), peak[c]);
  EXPECT_EQ(rms.queryOver(0), 1.0);
  EXPECT_EQ(rms.queryOver(0), 0.0);
  EXPECT_TRUE(EngineProbe::overLag(rms).overLatched(0));
  rms.resetOvers();
  EXPECT_EQ(rms.queryOver(0), -1.0);
  // The maxima start again from the engine's own, fallen hold.
  for (int c = 0; c < 2; ++c) {
    const double now = rms.readValue(1.0, MeterEngine::kHold, c);
    EXPECT_LT(now, peak[c]);
    EXPECT_EQ(rms.readShownHold(1.0, c), now);
  }
  EXPECT_EQ(rms.queryOver(5), -1.0);
}

namespace {

// A PPM whose level follows x exactly on the rising side: the largest
// front-end output seen so far, per channel.
PPMmeter* follower(float rate) {
  auto* ppm = new PPMmeter(nullptr);
  ppm->setParameter(params::kPpmReference, 1.0f);  // reference 0 dBFS
  ppm->setParameter(params::kPpmAttack, 0.0f);     // no attack smoothing
  ppm->setParameter(params::kPpmReturn, 1.0f);     // 10 s return
  prepare(*ppm, rate);
  return ppm;
}

}  // namespace

TEST_F(FrontEndTest, PreciseModeReadsAnImpulseThroughTheRing) {
  const struct {
    float rate;
    double middle;  // the impulse 31 samples old
  } cases[] = {{44100.0f, 0.9001807},
               {48000.0f, 0.9001807},
               {88200.0f, 0.6357317598066},
               {96000.0f, 0.6357317598066},
               {176400.0f, 0.0}};
  for (const auto& c : cases) {
    std::unique_ptr<PPMmeter> ppm(follower(c.rate));
    ppm->setParameter(params::kPpmPrecise, 1.0f);
    feed(*ppm, constant(0.0, 100), 7);
    feed(*ppm, constant(1.0, 1), 1);
    for (int age = 1; age <= 31; ++age) feed(*ppm, constant(0.0, 1), 1);
    EXPECT_NEAR(readout(*ppm, MeterEngine::kLevel), c.middle, 1e-6) << c.rate;
    feed(*ppm, constant(0.0, 32), 1);  // age 63: the raw oldest sample
    EXPECT_NEAR(readout(*ppm, MeterEngine::kLevel), 1.0, 1e-9) << c.rate;
  }
}

TEST_F(FrontEndTest, SwitchingPreciseModeEmptiesTheRings) {
  std::unique_ptr<PPMmeter> ppm(follower(176400.0f));
  ppm->setParameter(params::kPpmPrecise, 1.0f);
  feed(*ppm, constant(1.0, 1), 1);
  feed(*ppm, constant(0.0, 10), 1);
  ppm->setParameter(params::kPpmPrecise, 1.0f);  // set again: still on, rings emptied
  feed(*ppm, constant(0.0, 100), 1);
  EXPECT_EQ(readout(*ppm, MeterEngine::kLevel), 0.0);
}

TEST_F(FrontEndTest, MidSideMatrix) {
  const struct {
    const char* name;
    bool stereo;
    float type;
    double left, right;
    double mid, side;
  } cases[] = {
      {"mono type 0 reads twice the left", false, 0.0f, 0.25, 0.0, 0.5, 0.0},
      {"mono type 1", false, 0.5f, 0.25, 0.0, 0.5 * static_cast<double>(0.708f), 0.0},
      {"mono type 2", false, 1.0f, 0.25, 0.0, 0.25, 0.0},
      {"stereo type 0", true, 0.0f, 0.3, 0.1, 0.4, 0.2},
      {"stereo type 2 leaves the side unscaled", true, 1.0f, 0.3, -0.1, 0.1, 0.4},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PPMmeter> ppm(follower(48000.0f));
    ppm->setParameter(params::kPpmMidSideType, c.type);
    ppm->setMidSide(1.0f);
    EXPECT_EQ(EngineProbe::midSide(*ppm), 1);
    feed(*ppm, constant(c.left, 1), constant(c.right, 1), 1, c.stereo);
    EXPECT_NEAR(readout(*ppm, MeterEngine::kLevel, 0), c.mid, 1e-7) << c.name;
    EXPECT_NEAR(readout(*ppm, MeterEngine::kLevel, 1), c.side, 1e-7) << c.name;
  }
  std::unique_ptr<PPMmeter> plain(follower(48000.0f));
  feed(*plain, constant(0.3, 1), constant(0.1, 1), 1, false);
  EXPECT_NEAR(readout(*plain, MeterEngine::kLevel, 1), 0.3,
              1e-7);  // mono: the right channel is the left
}
