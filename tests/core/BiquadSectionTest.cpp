#include "core/BiquadSection.h"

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

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0};

BiquadSection makeSection(int32_t type, double freq, double q, double rate) {
  BiquadSection s;
  s.setSampleRate(rate);
  s.configure(type, freq, q);
  s.setActive(true);
  return s;
}

void run(BiquadSection& s, std::vector<float>& x) {
  for (std::size_t done = 0; done < x.size(); done += 64)
    s.process(x.data() + done, static_cast<int32_t>(std::min<std::size_t>(64, x.size() - done)));
}

struct SectionCase {
  const char* name;
  int32_t type;
  double freq;
  double q;
};

const SectionCase kSections[] = {
    {"high-pass 2nd order", BiquadSection::kHighPass2, 100.0, 0.5},
    {"low-pass 2nd order", BiquadSection::kLowPass2, 1000.0, 0.7},
    {"low-pass 1st order", BiquadSection::kLowPass1, 1000.0, 0.5},
};

TEST(BiquadSection, FirstOrderLowPassIsThreeDbDownAtItsFrequency) {
  for (double rate : kRates) {
    for (double freq : {100.0, 1000.0, 10000.0}) {
      BiquadSection s = makeSection(BiquadSection::kLowPass1, freq, 0.5, rate);
      const double gain = steadyGainDb([&](float* x, int32_t m) { s.process(x, m); }, freq, rate);
      EXPECT_NEAR(gain, -3.0103, 0.02) << freq << " Hz at " << rate;
    }
  }
}

TEST(BiquadSection, GainAtDcAndNyquist) {
  struct Case {
    int32_t type;
    double freq;
    double dcGain;
    double nyquistGain;  // < 0: not checked
  };
  const Case cases[] = {
      {BiquadSection::kHighPass2, 1000.0, 0.0, 1.0},
      {BiquadSection::kLowPass2, 1000.0, 1.0, 0.0},
      {BiquadSection::kLowPass1, 1000.0, 1.0, -1.0},
  };
  for (double rate : {44100.0, 96000.0}) {
    for (const Case& c : cases) {
      BiquadSection dc = makeSection(c.type, c.freq, 0.7, rate);
      std::vector<float> x(static_cast<std::size_t>(rate), 0.5f);
      run(dc, x);
      EXPECT_NEAR(x.back() / 0.5, c.dcGain, 1e-6) << "type " << c.type << " at " << rate;

      if (c.nyquistGain < 0.0) continue;
      BiquadSection ny = makeSection(c.type, c.freq, 0.7, rate);
      std::vector<float> y(static_cast<std::size_t>(rate));
      for (std::size_t i = 0; i < y.size(); ++i) y[i] = (i % 2 == 0) ? 0.5f : -0.5f;
      run(ny, y);
      EXPECT_NEAR(std::fabs(y.back()) / 0.5, c.nyquistGain, 1e-5)
          << "type " << c.type << " at " << rate;
    }
  }
}

TEST(BiquadSection, InactiveSectionPassesSamplesUntouchedAndForgetsHistory) {
  for (const SectionCase& c : kSections) {
    BiquadSection s = makeSection(c.type, c.freq, c.q, 48000.0);
    std::vector<float> warm = noise(500, 1);
    run(s, warm);

    s.setActive(false);
    std::vector<float> x = noise(300, 2);
    x[5] = std::numeric_limits<float>::quiet_NaN();
    x[6] = std::numeric_limits<float>::infinity();
    x[7] = std::numeric_limits<float>::denorm_min();
    x[8] = -0.0f;
    const std::vector<float> original = x;
    run(s, x);
    EXPECT_EQ(0, std::memcmp(x.data(), original.data(), x.size() * sizeof(float))) << c.name;

    s.setActive(true);
    BiquadSection fresh = makeSection(c.type, c.freq, c.q, 48000.0);
    std::vector<float> a = noise(200, 3);
    std::vector<float> b = a;
    run(s, a);
    run(fresh, b);
    EXPECT_EQ(a, b) << c.name;
  }
}

TEST(BiquadSection, RecoversOnTheCallAfterANonFiniteSample) {
  const float poisons[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
  for (const SectionCase& c : kSections) {
    for (float poison : poisons) {
      // Last sample and mid-chunk: both leave non-finite values in the state.
      for (std::size_t at : {std::size_t{63}, std::size_t{20}}) {
        BiquadSection s = makeSection(c.type, c.freq, c.q, 44100.0);
        std::vector<float> x = noise(64, 4);
        x[at] = poison;
        s.process(x.data(), 64);

        BiquadSection fresh = makeSection(c.type, c.freq, c.q, 44100.0);
        std::vector<float> a = noise(256, 5);
        std::vector<float> b = a;
        run(s, a);
        run(fresh, b);
        EXPECT_EQ(a, b) << c.name << ", poison " << poison << " at " << at;
      }
    }
  }
}

TEST(BiquadSection, TailEndsInExactSilenceWithoutPassingDenormals) {
  for (const SectionCase& c : kSections) {
    BiquadSection s = makeSection(c.type, c.freq, c.q, 48000.0);
    std::vector<float> x(3 * 48000, 0.0f);
    x[0] = 1.0f;
    run(s, x);
    std::size_t lastNonZero = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i] != 0.0f) lastNonZero = i;
      ASSERT_NE(std::fpclassify(x[i]), FP_SUBNORMAL) << c.name << ", sample " << i;
    }
    EXPECT_LT(lastNonZero, x.size() / 2) << c.name;
  }
}

TEST(BiquadSection, RateOutsideTheUsableRangeIsTakenAs44k1) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double cases[][2] = {{8000.0, 44100.0},    {19999.0, 44100.0},  {20000.0, 20000.0},
                             {400000.0, 400000.0}, {400001.0, 44100.0}, {nan, 44100.0}};
  for (const auto& c : cases) {
    BiquadSection s;
    s.setSampleRate(c[0]);
    EXPECT_EQ(s.getSampleRate(), c[1]) << c[0];
  }
}

}  // namespace
