/*
 * Tests FilterSection, a stereo unit with a switchable high-pass and low-pass, by feeding it
 * noise, sines and special values. The helpers turn a Settings value into setter calls, run audio
 * through filterStereo in changing block sizes and measure steady-state gain against analog
 * prototype curves. The cases cover the parameter mapping, rate limiting, response and stopband
 * slope, and the low-pass dry/wet blend near Nyquist. They also cover bypass and switching back
 * in, block-size and mono/stereo equivalence, recovery from non-finite input, denormals and
 * degenerate calls. Most checks compare bits exactly, so any change to the arithmetic or the order
 * of processing inside FilterSection shows up here even when it would not be audible.
 */
#include "core/FilterSection.h"

#include "FilterSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using filtertest::noise;
using filtertest::steadyGainDb;

// Host rates swept by the response tests; each lies inside the range the unit accepts as given, so
// each computes at its own rate rather than at a limit.
constexpr float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f};

// Fields are in the order the aggregate initialisers below rely on: rate, then HP in, steep and
// Hz, then LP in, steep and Hz. The defaults equal the unit's start-up values checked in
// ComesUpWithTheParameterDefaults.
struct Settings {
  float rate = 44100.0f;
  bool hpIn = true;
  bool hpSteep = false;
  double hpHz = 20.0;
  bool lpIn = true;
  bool lpSteep = false;
  double lpHz = 30000.0;
};

// Inverts the unit's HP mapping, a log scale over 20 Hz to 2 kHz: 20 Hz gives 0, 200 Hz gives
// log(10)/log(100) = 0.5, and 2 kHz gives 1.
float hpValue(double hz) { return static_cast<float>(std::log(hz / 20.0) / std::log(100.0)); }
// Same log scale for the LP over 300 Hz to 30 kHz: 3 kHz gives 0.5.
float lpValue(double hz) { return static_cast<float>(std::log(hz / 300.0) / std::log(100.0)); }

// The rate goes last, so every case also checks that a rate change re-derives
// the frequency-dependent parts.
void apply(FilterSection& unit, const Settings& s) {
  // Switches are passed as exact 0 or 1; the setter cases show that 0.5 and above count as on.
  unit.setHPState(s.hpIn ? 1.0f : 0.0f);
  unit.setHPSlope(s.hpSteep ? 1.0f : 0.0f);
  unit.setHPFreq(hpValue(s.hpHz));
  unit.setLPState(s.lpIn ? 1.0f : 0.0f);
  unit.setLPSlope(s.lpSteep ? 1.0f : 0.0f);
  unit.setLPFreq(lpValue(s.lpHz));
  unit.setSampleRate(s.rate);
}

// Block sizes are taken from pattern in turn.
void runStereo(FilterSection& unit, std::vector<float>& left, std::vector<float>& right,
               const std::vector<int32_t>& pattern) {
  // The pattern must be non-empty and hold a positive entry, or done never reaches the end. A zero
  // entry makes a zero-length call between real blocks.
  std::size_t done = 0;
  for (std::size_t k = 0; done < left.size(); ++k) {
    const std::size_t want = static_cast<std::size_t>(pattern[k % pattern.size()]);
    // The last call is cut to what remains: 12438 samples in {4096} end with a 150-sample call.
    const int32_t m = static_cast<int32_t>(std::min(want, left.size() - done));
    unit.filterStereo(left.data() + done, right.data() + done, m);
    done += static_cast<std::size_t>(m);
  }
}

bool bitEqual(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Clears the history so an earlier measurement leaves no transient, then probes the left chain
// through filterMono with no second buffer. The probe sine is generated at getSampleRate(), which
// is the rate the unit computes at after any limiting.
double gainDb(FilterSection& unit, double freq) {
  unit.clearState();
  return steadyGainDb([&](float* x, int32_t m) { unit.filterMono(x, m, nullptr); }, freq,
                      unit.getSampleRate());
}

// Analog prototypes of the filters: HP stages are Q = 0.5 pairs at 0.7x and
// 0.5x the corner, LP a first-order pole at 1.2x plus a second-order stage at
// 1.4x. Well below Nyquist the digital filters must follow them.
double analogDb(bool highPass, bool steep, double corner, double f) {
  // Multiplies the stage magnitudes and converts to dB at the end. Gentle HP at f = corner: w =
  // 1/0.7 ≈ 1.429 and g = 2.041/3.041 ≈ 0.671, about -3.46 dB. Gentle LP at its corner: w ≈ 0.833
  // and g = 1/sqrt(1.694) ≈ 0.768, about -2.29 dB.
  double g = 1.0;
  if (highPass) {
    double w = f / (0.7 * corner);
    g *= w * w / (1.0 + w * w);
    if (steep) {
      w = f / (0.5 * corner);
      g *= w * w / (1.0 + w * w);
    }
  } else {
    double w = f / (1.2 * corner);
    g /= std::sqrt(1.0 + w * w);
    if (steep) {
      // The Q of the steep LP's second stage falls as the corner rises: 300 Hz gives
      // log10(2000)·0.091 + 0.4 ≈ 0.700, and 1 kHz gives ≈ 0.653.
      const double q = std::log10(600000.0 / corner) * 0.091 + 0.4;
      w = f / (1.4 * corner);
      // Magnitude of a second-order low-pass with that Q, at w relative to the 1.4× corner.
      g /= std::sqrt((1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q));
    }
  }
  return 20.0 * std::log10(g);
}

TEST(FilterSectionSetup, ComesUpWithTheParameterDefaults) {
  FilterSection unit;
  EXPECT_EQ(unit.getSampleRate(), 44100.0f);
  EXPECT_EQ(unit.getHPStateValue(), 1.0f);
  EXPECT_EQ(unit.getHPSlopeValue(), 0.0f);
  EXPECT_EQ(unit.getHPFreqValue(), 0.0f);
  EXPECT_EQ(unit.getLPStateValue(), 1.0f);
  EXPECT_EQ(unit.getLPSlopeValue(), 0.0f);
  EXPECT_EQ(unit.getLPFreqValue(), 1.0f);
  EXPECT_EQ(unit.getHPIn(), 1);
  EXPECT_EQ(unit.getHPSlope(), 0);
  EXPECT_FLOAT_EQ(unit.getHPFrequency(), 20.0f);
  EXPECT_EQ(unit.getLPIn(), 1);
  EXPECT_EQ(unit.getLPSlope(), 0);
  EXPECT_FLOAT_EQ(unit.getLPFrequency(), 30000.0f);
  // With both slopes gentle, only the first-stage sections may be active; the HP2 and LP2 sections
  // on both sides stay off.
  for (int32_t i = 0; i < FilterSection::kSectionCount; ++i) {
    const bool secondStage = i == FilterSection::kHP2Left || i == FilterSection::kHP2Right ||
                             i == FilterSection::kLP2Left || i == FilterSection::kLP2Right;
    EXPECT_EQ(unit.section(i).isActive(), !secondStage) << "section " << i;
  }
}

// Each case calls one setter on a new unit. The raw value must be stored exactly as given, even
// out of range, while the derived setting is thresholded at 0.5 or clamped. For example, 1.7 is
// stored as 1.7 but the HP corner stops at 2 kHz, and -0.3 gives an LP corner of 300 Hz.
TEST(FilterSectionSetup, SettersStoreTheValueAndDeriveTheirSetting) {
  using Setter = void (FilterSection::*)(float);
  using Stored = float (FilterSection::*)() const;
  using Derived = double (*)(const FilterSection&);
  const Derived hpIn = [](const FilterSection& u) { return double(u.getHPIn()); };
  const Derived hpSlope = [](const FilterSection& u) { return double(u.getHPSlope()); };
  const Derived hpFreq = [](const FilterSection& u) { return double(u.getHPFrequency()); };
  const Derived lpIn = [](const FilterSection& u) { return double(u.getLPIn()); };
  const Derived lpSlope = [](const FilterSection& u) { return double(u.getLPSlope()); };
  const Derived lpFreq = [](const FilterSection& u) { return double(u.getLPFrequency()); };
  struct Case {
    const char* name;
    Setter set;
    Stored stored;
    Derived derived;
    float v;
    double expected;
  };
  const Case cases[] = {
      {"HPStat", &FilterSection::setHPState, &FilterSection::getHPStateValue, hpIn, 0.0f, 0},
      {"HPStat", &FilterSection::setHPState, &FilterSection::getHPStateValue, hpIn, 0.49f, 0},
      {"HPStat", &FilterSection::setHPState, &FilterSection::getHPStateValue, hpIn, 0.5f, 1},
      {"HPSlope", &FilterSection::setHPSlope, &FilterSection::getHPSlopeValue, hpSlope, 0.49f, 0},
      {"HPSlope", &FilterSection::setHPSlope, &FilterSection::getHPSlopeValue, hpSlope, 0.5f, 1},
      {"HPFreq", &FilterSection::setHPFreq, &FilterSection::getHPFreqValue, hpFreq, 0.0f, 20.0},
      {"HPFreq", &FilterSection::setHPFreq, &FilterSection::getHPFreqValue, hpFreq, 0.5f, 200.0},
      {"HPFreq", &FilterSection::setHPFreq, &FilterSection::getHPFreqValue, hpFreq, 1.0f, 2000.0},
      {"HPFreq", &FilterSection::setHPFreq, &FilterSection::getHPFreqValue, hpFreq, 1.7f, 2000.0},
      {"LPStat", &FilterSection::setLPState, &FilterSection::getLPStateValue, lpIn, 0.49f, 0},
      {"LPStat", &FilterSection::setLPState, &FilterSection::getLPStateValue, lpIn, 1.0f, 1},
      {"LPSlope", &FilterSection::setLPSlope, &FilterSection::getLPSlopeValue, lpSlope, 0.5f, 1},
      {"LPFreq", &FilterSection::setLPFreq, &FilterSection::getLPFreqValue, lpFreq, 0.0f, 300.0},
      {"LPFreq", &FilterSection::setLPFreq, &FilterSection::getLPFreqValue, lpFreq, 0.5f, 3000.0},
      {"LPFreq", &FilterSection::setLPFreq, &FilterSection::getLPFreqValue, lpFreq, 1.0f, 30000.0},
      {"LPFreq", &FilterSection::setLPFreq, &FilterSection::getLPFreqValue, lpFreq, -0.3f, 300.0},
  };
  for (const Case& c : cases) {
    FilterSection unit;
    (unit.*c.set)(c.v);
    EXPECT_EQ((unit.*c.stored)(), c.v) << c.name << " " << c.v;
    // The tolerance is relative to the expected value, so cases that expect 0 must match exactly.
    EXPECT_NEAR(c.derived(unit), c.expected, c.expected * 1e-5) << c.name << " " << c.v;
  }
}

// Rates from 44.1 to 192 kHz are taken as given, and anything above computes as 192 kHz. Anything
// below 44.1 kHz, and NaN, falls back to 44.1 kHz rather than to the nearest limit, so 8 kHz and
// 32 kHz both become 44.1 kHz.
TEST(FilterSectionSetup, RateIsLimitedAndARateOutsideComputesAsTheLimit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float cases[][2] = {{8000.0f, 44100.0f},  {32000.0f, 44100.0f},   {44100.0f, 44100.0f},
                            {96000.0f, 96000.0f}, {192000.0f, 192000.0f}, {250000.0f, 192000.0f},
                            {nan, 44100.0f}};
  const std::vector<float> input = noise(5000, 11);
  for (const auto& c : cases) {
    Settings s;
    s.hpSteep = s.lpSteep = true;
    s.hpHz = 150.0;
    s.lpHz = 9000.0;
    // The two units differ only in the rate passed. Bit-identical output shows that the limit
    // reaches every rate-derived coefficient, not just the value getSampleRate reports.
    FilterSection unit;
    FilterSection atLimit;
    s.rate = c[0];
    apply(unit, s);
    s.rate = c[1];
    apply(atLimit, s);
    EXPECT_EQ(unit.getSampleRate(), c[1]) << c[0];

    std::vector<float> l1 = input, r1 = input, l2 = input, r2 = input;
    runStereo(unit, l1, r1, {512});
    runStereo(atLimit, l2, r2, {512});
    EXPECT_TRUE(bitEqual(l1, l2) && bitEqual(r1, r2)) << c[0];
  }
}

// Corners stay inside each filter's settable range: 20 Hz to 2 kHz for HP and 300 Hz to 30 kHz for
// LP.
struct ResponseCase {
  const char* name;
  bool highPass;
  bool steep;
  double corner;
};

const ResponseCase kResponses[] = {
    {"HP 12 dB/oct at 20 Hz", true, false, 20.0},   {"HP 12 dB/oct at 100 Hz", true, false, 100.0},
    {"HP 12 dB/oct at 2 kHz", true, false, 2000.0}, {"HP 24 dB/oct at 100 Hz", true, true, 100.0},
    {"HP 24 dB/oct at 2 kHz", true, true, 2000.0},  {"LP 6 dB/oct at 300 Hz", false, false, 300.0},
    {"LP 6 dB/oct at 1 kHz", false, false, 1000.0}, {"LP 18 dB/oct at 300 Hz", false, true, 300.0},
    {"LP 18 dB/oct at 1 kHz", false, true, 1000.0},
};

// Only the named filter is switched in. The other keeps its default slope and corner but is out,
// so the measured response belongs to one filter alone.
Settings only(const ResponseCase& c, float rate) {
  Settings s;
  s.rate = rate;
  s.hpIn = c.highPass;
  s.lpIn = !c.highPass;
  (c.highPass ? s.hpSteep : s.lpSteep) = c.steep;
  (c.highPass ? s.hpHz : s.lpHz) = c.corner;
  return s;
}

// Checks half, one and two times the corner within 0.15 dB at every rate. The highest probe, 2 kHz
// for the 1 kHz LP, sits far below the lowest Nyquist of 22.05 kHz.
TEST(FilterSectionResponse, FollowsTheAnalogPrototypeAroundTheCorner) {
  for (float rate : kRates) {
    for (const ResponseCase& c : kResponses) {
      FilterSection unit;
      apply(unit, only(c, rate));
      for (double mult : {0.5, 1.0, 2.0}) {
        const double f = c.corner * mult;
        EXPECT_NEAR(gainDb(unit, f), analogDb(c.highPass, c.steep, c.corner, f), 0.15)
            << c.name << ", " << f << " Hz at " << rate;
      }
    }
  }
}

TEST(FilterSectionResponse, StopbandFallsAtTheNominalSlope) {
  // HP cases are measured five octaves below a 2 kHz corner (62.5 to 125 Hz). LP cases are
  // measured three octaves above a 300 Hz corner (2.4 to 4.8 kHz), deep enough in the stopband for
  // the asymptotic slope.
  struct SlopeCase {
    const char* name;
    bool highPass;
    bool steep;
    double corner;
    double octaveLow;  // gain is compared between this and twice this
    double dbPerOctave;
    double tolerance;
  };
  const SlopeCase cases[] = {
      {"HP 12", true, false, 2000.0, 62.5, 12.0, 0.3},
      {"HP 24", true, true, 2000.0, 62.5, 24.0, 0.3},
      {"LP 6", false, false, 300.0, 2400.0, 6.0, 0.3},
      {"LP 18", false, true, 300.0, 2400.0, 18.0, 0.5},
  };
  for (float rate : kRates) {
    for (const SlopeCase& c : cases) {
      FilterSection unit;
      apply(unit, only({c.name, c.highPass, c.steep, c.corner}, rate));
      const double low = gainDb(unit, c.octaveLow);
      const double high = gainDb(unit, 2.0 * c.octaveLow);
      // HP gain rises with frequency and LP gain falls, so the sign is flipped to give a positive
      // dB per octave for both.
      const double slope = c.highPass ? high - low : low - high;
      EXPECT_NEAR(slope, c.dbPerOctave, c.tolerance) << c.name << " at " << rate;
    }
  }
}

// The cases fit a first LP stage at the lower of 1.2 × corner and half the rate: 48 kHz with 18
// kHz gives 21.6 kHz, 25 kHz is capped at 24 kHz, and 96 kHz with 30 kHz gives 36 kHz. Dry is 1
// for a 30 kHz LP at 44.1 or 48 kHz and 0 at 18 kHz or from 88.2 kHz up. Every case requires wet
// to be 1 − dry.
TEST(FilterSectionBlend, WeightsAndFirstLowPassStageFollowNyquist) {
  struct BlendCase {
    float rate;
    double lpHz;
    float dry;
    double stage1Hz;
  };
  // 48 kHz / 25 kHz: h = 30000, t = (6000 / 12000)^1.41.
  const BlendCase cases[] = {
      {44100.0f, 30000.0, 1.0f, 22050.0},     {48000.0f, 30000.0, 1.0f, 24000.0},
      {48000.0f, 25000.0, 0.37631f, 24000.0}, {48000.0f, 18000.0, 0.0f, 21600.0},
      {88200.0f, 30000.0, 0.0f, 36000.0},     {96000.0f, 30000.0, 0.0f, 36000.0},
      {176400.0f, 30000.0, 0.0f, 36000.0},
  };
  for (const BlendCase& c : cases) {
    Settings s;
    s.rate = c.rate;
    s.lpHz = c.lpHz;
    FilterSection unit;
    apply(unit, s);
    EXPECT_NEAR(unit.getDry(), c.dry, 2e-4) << c.lpHz << " Hz at " << c.rate;
    EXPECT_NEAR(unit.getWet(), 1.0f - c.dry, 2e-4) << c.lpHz << " Hz at " << c.rate;
    for (int32_t i : {FilterSection::kLP1Left, FilterSection::kLP1Right})
      EXPECT_NEAR(unit.section(i).getFrequency(), c.stage1Hz, c.stage1Hz * 1e-4)
          << c.lpHz << " Hz at " << c.rate;
  }
}

// A 30 kHz LP at 44.1 or 48 kHz has dry weight 1. With the LP in, the output must therefore equal
// that of a unit with the LP out, for both LP slopes.
TEST(FilterSectionBlend, FullyDryLowPassGivesExactlyTheHighPassedSignal) {
  const std::vector<float> input = noise(3000, 21);
  for (float rate : {44100.0f, 48000.0f}) {
    for (bool lpSteep : {false, true}) {
      Settings s;
      s.rate = rate;
      s.hpSteep = true;
      s.hpHz = 200.0;
      s.lpSteep = lpSteep;
      FilterSection unit;
      apply(unit, s);
      // The same settings are reused with only the LP switched out, so the two units differ in
      // that switch alone.
      s.lpIn = false;
      FilterSection highPassOnly;
      apply(highPassOnly, s);

      std::vector<float> l1 = input, r1 = input, l2 = input, r2 = input;
      runStereo(unit, l1, r1, {64});
      runStereo(highPassOnly, l2, r2, {64});
      EXPECT_EQ(l1, l2) << rate << (lpSteep ? " steep" : "");
      EXPECT_EQ(r1, r2) << rate << (lpSteep ? " steep" : "");
    }
  }
}

// With the HP out, the first LP stage sits at 1.2 × 30 kHz = 36 kHz, under the 48 kHz Nyquist, so
// the blend is fully wet. The gain at 36 kHz is the -3.01 dB of a single pole at its corner, and 1
// kHz passes at 0 dB.
TEST(FilterSectionBlend, At96kTheLowPassStaysFullyInPlay) {
  Settings s;
  s.rate = 96000.0f;
  s.hpIn = false;
  FilterSection unit;
  apply(unit, s);
  EXPECT_NEAR(gainDb(unit, 36000.0), -3.0103, 0.05);
  EXPECT_NEAR(gainDb(unit, 1000.0), 0.0, 0.01);
}

TEST(FilterSectionBypass, SectionsOutPassAudioBitExact) {
  std::vector<float> input = noise(5000, 31);
  // These special values must come out with their exact bits when both filters are out, which is
  // why bitEqual is used rather than ==.
  input[10] = std::numeric_limits<float>::denorm_min();
  input[11] = -0.0f;
  input[12] = 1e30f;
  input[13] = std::numeric_limits<float>::quiet_NaN();
  input[14] = -std::numeric_limits<float>::infinity();
  // 48 kHz with 25 kHz: the blend would be partial if the low-pass were in.
  const Settings cases[] = {
      {44100.0f, false, true, 500.0, false, true, 30000.0},
      {48000.0f, false, true, 500.0, false, true, 25000.0},
      {96000.0f, false, false, 20.0, false, false, 1000.0},
  };
  for (const Settings& s : cases) {
    FilterSection unit;
    apply(unit, s);
    // other starts at zeros, so the last check shows that filterMono also writes the unfiltered
    // result into it.
    std::vector<float> left = input, right = input, mono = input, other(input.size());
    runStereo(unit, left, right, {64, 3, 4096, 1});
    EXPECT_TRUE(bitEqual(left, input)) << s.rate;
    EXPECT_TRUE(bitEqual(right, input)) << s.rate;
    unit.filterMono(mono.data(), static_cast<int32_t>(mono.size()), other.data());
    EXPECT_TRUE(bitEqual(mono, input)) << s.rate;
    EXPECT_TRUE(bitEqual(other, input)) << s.rate;
  }
}

// After 1000 samples of warm-up, a filter is switched out and 10 samples must pass unchanged. Once
// it is switched back in, the output must equal that of a unit that never ran, so the old history
// is gone.
TEST(FilterSectionBypass, FilterSwitchedBackInStartsFromSilence) {
  using Switch = void (FilterSection::*)(float);
  struct Case {
    const char* name;
    Switch toggle;
    Settings settings;
  };
  const Case cases[] = {
      {"HP", &FilterSection::setHPState, {48000.0f, true, true, 300.0, false, false, 30000.0}},
      {"LP", &FilterSection::setLPState, {48000.0f, false, false, 20.0, true, true, 2000.0}},
  };
  for (const Case& c : cases) {
    FilterSection unit;
    apply(unit, c.settings);
    std::vector<float> l = noise(1000, 41), r = noise(1000, 42);
    runStereo(unit, l, r, {64});

    (unit.*c.toggle)(0.0f);
    std::vector<float> l2 = noise(10, 43), r2 = l2;
    const std::vector<float> during = l2;
    runStereo(unit, l2, r2, {10});
    EXPECT_TRUE(bitEqual(l2, during)) << c.name;
    (unit.*c.toggle)(1.0f);

    FilterSection fresh;
    apply(fresh, c.settings);
    std::vector<float> a = noise(500, 45), b = a, x = noise(500, 46), y = x;
    runStereo(unit, a, x, {64});
    runStereo(fresh, b, y, {64});
    EXPECT_EQ(a, b) << c.name;
    EXPECT_EQ(x, y) << c.name;
  }
}

// Picking the steep slope while the filter is out must not start the second-stage sections. They
// become active only when the filter goes in, and the stopband slope then has the steep value.
TEST(FilterSectionBypass, SecondStageWaitsUntilTheFilterGoesIn) {
  struct Case {
    const char* name;
    void (FilterSection::*state)(float);
    void (FilterSection::*slope)(float);
    int32_t stage2Left;
    int32_t stage2Right;
    Settings settings;
    double stopband;  // compared with twice this frequency
    double steepSlope;
  };
  const Case cases[] = {
      {"HP",
       &FilterSection::setHPState,
       &FilterSection::setHPSlope,
       FilterSection::kHP2Left,
       FilterSection::kHP2Right,
       {44100.0f, true, false, 2000.0, false, false, 30000.0},
       62.5,
       24.0},
      {"LP",
       &FilterSection::setLPState,
       &FilterSection::setLPSlope,
       FilterSection::kLP2Left,
       FilterSection::kLP2Right,
       {44100.0f, false, false, 20.0, true, false, 300.0},
       2400.0,
       18.0},
  };
  const std::vector<float> input = noise(2000, 51);
  for (const Case& c : cases) {
    FilterSection unit;
    apply(unit, c.settings);
    (unit.*c.state)(0.0f);
    (unit.*c.slope)(1.0f);
    EXPECT_FALSE(unit.section(c.stage2Left).isActive()) << c.name;
    EXPECT_FALSE(unit.section(c.stage2Right).isActive()) << c.name;
    std::vector<float> l = input, r = input;
    runStereo(unit, l, r, {64});
    EXPECT_TRUE(bitEqual(l, input) && bitEqual(r, input)) << c.name;

    (unit.*c.state)(1.0f);
    EXPECT_TRUE(unit.section(c.stage2Left).isActive()) << c.name;
    EXPECT_TRUE(unit.section(c.stage2Right).isActive()) << c.name;
    const double low = gainDb(unit, c.stopband);
    const double high = gainDb(unit, 2.0 * c.stopband);
    // fabs covers both directions, since the HP gain rises across the octave and the LP gain
    // falls.
    EXPECT_NEAR(std::fabs(high - low), c.steepSlope, 0.5) << c.name;
  }
}

// All four sections per channel in, with a partial blend at 44.1 and 48 kHz.
Settings everythingIn(float rate) { return {rate, true, true, 50.0, true, true, 25000.0}; }

// The patterns mix single samples, odd sizes and zero-length calls. Each must reproduce bit for
// bit the output of one call over 3 × 4096 + 150 = 12438 samples, so block edges may leave no
// trace in the result.
TEST(FilterSectionBlocks, AnySplitIntoBlocksGivesTheSameOutput) {
  const std::vector<std::vector<int32_t>> patterns = {
      {1}, {3}, {64}, {150}, {4096}, {0, 1, 0, 3, 64, 4096}, {4096, 0, 3, 1, 64, 150},
  };
  const std::vector<float> left = noise(3 * 4096 + 150, 61), right = noise(3 * 4096 + 150, 62);
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    FilterSection whole;
    apply(whole, everythingIn(rate));
    std::vector<float> l0 = left, r0 = right;
    whole.filterStereo(l0.data(), r0.data(), static_cast<int32_t>(l0.size()));
    for (const auto& pattern : patterns) {
      FilterSection unit;
      apply(unit, everythingIn(rate));
      std::vector<float> l = left, r = right;
      runStereo(unit, l, r, pattern);
      EXPECT_TRUE(bitEqual(l, l0) && bitEqual(r, r0))
          << rate << ", pattern starting " << pattern[0];
    }
  }
}

// filterMono must reproduce the left chain of filterStereo exactly. It must copy the result into
// other when one is given (filled with 7.0 so that a missing write shows), and must also work with
// other aliasing the channel or null.
TEST(FilterSectionMono, MatchesTheLeftChainOfStereo) {
  const std::vector<float> left = noise(1000, 71), right = noise(1000, 72);
  const int32_t n = static_cast<int32_t>(left.size());
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    FilterSection stereo;
    apply(stereo, everythingIn(rate));
    std::vector<float> ls = left, rs = right;
    stereo.filterStereo(ls.data(), rs.data(), n);

    FilterSection withOther;
    apply(withOther, everythingIn(rate));
    std::vector<float> m1 = left, other(left.size(), 7.0f);
    withOther.filterMono(m1.data(), n, other.data());
    EXPECT_EQ(m1, ls) << rate;
    EXPECT_EQ(other, ls) << rate;

    for (bool otherIsChannel : {false, true}) {
      FilterSection unit;
      apply(unit, everythingIn(rate));
      std::vector<float> m = left;
      unit.filterMono(m.data(), n, otherIsChannel ? m.data() : nullptr);
      EXPECT_EQ(m, ls) << rate;
    }

    // One buffer for both channels: the host's single-output case.
    FilterSection shared;
    apply(shared, everythingIn(rate));
    std::vector<float> s = left;
    // Handing one buffer for both channels must leave exactly the left-chain result in it.
    shared.filterStereo(s.data(), s.data(), n);
    EXPECT_EQ(s, ls) << rate;

    // Mono leaves the right chain alone.
    std::vector<float> l2 = noise(300, 73), r2 = noise(300, 74), l3 = l2, r3 = r2;
    // withOther has already run 1000 samples through filterMono. Its right output matching a new
    // unit's shows those calls never advanced the right chain.
    withOther.filterStereo(l2.data(), r2.data(), 300);
    FilterSection rightFresh;
    apply(rightFresh, everythingIn(rate));
    rightFresh.filterStereo(l3.data(), r3.data(), 300);
    EXPECT_EQ(r2, r3) << rate;
  }
}

// One NaN or infinity goes into the left input in the third block, and the damage must stay within
// the 64-sample chunk of that block that holds it. For block 4096 and offset 2048, at = 10240 and
// chunkEnd = 8192 + min(4096, 33 × 64) = 10304. For block 3 and offset 1, the chunk is cut at the
// block end, 9.
TEST(FilterSectionRecovery, NonFiniteInputPoisonsNoMoreThanItsOwnChunk) {
  const float poisons[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
  const std::size_t length = 4 * 4096;
  const std::vector<float> left = noise(length, 81), right = noise(length, 82);
  for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
    FilterSection clean;
    apply(clean, everythingIn(rate));
    std::vector<float> lc = left, rc = right;
    // The reference runs in 512-sample blocks; the block-split test makes its output the same for
    // any split.
    runStereo(clean, lc, rc, {512});

    for (float poison : poisons) {
      for (std::size_t block :
           {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{4096}}) {
        for (std::size_t offset : {std::size_t{0}, block / 2, block - 1}) {
          const std::size_t at = 2 * block + offset;
          const std::size_t blockStart = 2 * block;
          const std::size_t chunkEnd = blockStart + std::min(block, (offset / 64 + 1) * 64);

          FilterSection unit;
          apply(unit, everythingIn(rate));
          std::vector<float> l = left, r = right;
          l[at] = poison;
          runStereo(unit, l, r, {static_cast<int32_t>(block)});

          const auto where = [&] {
            return ::testing::Message()
                   << rate << " Hz, poison " << poison << ", block " << block << ", at " << at;
          };
          // The right channel must be untouched by the left poison throughout.
          EXPECT_TRUE(bitEqual(r, rc)) << where();
          EXPECT_TRUE(
              std::equal(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(at), lc.begin()))
              << where();
          EXPECT_TRUE(std::all_of(l.begin() + static_cast<std::ptrdiff_t>(chunkEnd), l.end(),
                                  [](float v) { return std::isfinite(v); }))
              << where();

          // From the end of the poisoned chunk on, the left chain runs as if
          // it had just been cleared.
          FilterSection fresh;
          apply(fresh, everythingIn(rate));
          std::vector<float> lf(left.begin() + static_cast<std::ptrdiff_t>(chunkEnd), left.end());
          // The right copy only fills the stereo call; only the left result is compared.
          std::vector<float> rf = lf;
          runStereo(fresh, lf, rf, {512});
          EXPECT_TRUE(
              std::equal(lf.begin(), lf.end(), l.begin() + static_cast<std::ptrdiff_t>(chunkEnd)))
              << where();
        }
      }
    }
  }
}

// No output sample may be subnormal. This holds whether the input is itself mostly denormal or is
// the 96000-sample decaying tail of a unit impulse, for several filter and blend configurations.
TEST(FilterSectionRecovery, ActiveFiltersNeverEmitDenormals) {
  struct Case {
    const char* name;
    Settings settings;
  };
  const Case cases[] = {
      {"defaults", Settings{}},
      {"all in, partial blend", everythingIn(48000.0f)},
      {"LP only, partial blend", {48000.0f, false, false, 20.0, true, false, 25000.0}},
      {"HP only", {96000.0f, true, true, 20.0, false, false, 30000.0}},
  };
  std::vector<float> tiny = noise(48000, 85, 1.0f);
  for (float& v : tiny) v *= 2e-38f;  // mostly denormal, some barely normal
  std::vector<float> impulse(2 * 48000, 0.0f);
  impulse[0] = 1.0f;
  for (const Case& c : cases) {
    for (const std::vector<float>* input : {&tiny, &impulse}) {
      FilterSection unit;
      apply(unit, c.settings);
      std::vector<float> l = *input, r = *input;
      runStereo(unit, l, r, {512});
      const auto subnormal = [](float v) { return std::fpclassify(v) == FP_SUBNORMAL; };
      EXPECT_TRUE(std::none_of(l.begin(), l.end(), subnormal) &&
                  std::none_of(r.begin(), r.end(), subnormal))
          << c.name << (input == &tiny ? ", tiny input" : ", impulse");
    }
  }
}

// Zero or negative counts and null buffers must write nothing. They must also leave the filter
// history unchanged, which the comparison with an untouched unit below checks.
TEST(FilterSectionCalls, EmptyOrNegativeCountsAndMissingBuffersDoNothing) {
  const std::vector<float> input = noise(256, 91);
  FilterSection unit;
  apply(unit, everythingIn(48000.0f));
  std::vector<float> l = input, r = input, o = input;
  unit.filterStereo(l.data(), r.data(), 0);
  unit.filterStereo(l.data(), r.data(), -5);
  unit.filterStereo(nullptr, r.data(), 64);
  unit.filterStereo(l.data(), nullptr, 64);
  unit.filterMono(l.data(), -1, o.data());
  unit.filterMono(nullptr, 64, o.data());
  EXPECT_TRUE(bitEqual(l, input) && bitEqual(r, input) && bitEqual(o, input));

  // ...and left no trace in the state either.
  FilterSection untouched;
  apply(untouched, everythingIn(48000.0f));
  std::vector<float> l2 = input, r2 = input;
  runStereo(unit, l, r, {64});
  runStereo(untouched, l2, r2, {64});
  EXPECT_EQ(l, l2);
  EXPECT_EQ(r, r2);
}

// After clearState, a warmed-up unit must match a new one with the same settings, so the clear
// drops the history but keeps the settings.
TEST(FilterSectionCalls, ClearStateForgetsTheHistory) {
  FilterSection unit;
  apply(unit, everythingIn(96000.0f));
  std::vector<float> warmL = noise(700, 95), warmR = noise(700, 96);
  runStereo(unit, warmL, warmR, {64});
  unit.clearState();

  FilterSection fresh;
  apply(fresh, everythingIn(96000.0f));
  std::vector<float> l = noise(500, 97), r = noise(500, 98), l2 = l, r2 = r;
  runStereo(unit, l, r, {64});
  runStereo(fresh, l2, r2, {64});
  EXPECT_EQ(l, l2);
  EXPECT_EQ(r, r2);
}

}  // namespace
