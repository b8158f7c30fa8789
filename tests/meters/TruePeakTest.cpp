#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "meters/TruePeak.h"

using namespace truepeak;

namespace {

double sum(const double* h) {
  double s = 0.0;
  for (int k = 0; k < kTaps; ++k) s += h[k];
  return s;
}

// The routine's answer for a unit impulse `age` samples old in silence.
double impulseAtAge(int age, Oversampling mode) {
  std::vector<double> s(kTaps, 0.0);
  s[kTaps - 1 - age] = 1.0;
  return truePeak(s.data(), mode);
}

}  // namespace

TEST(TruePeak, KernelsMatchTheirTellingRows) {
  const double* h75 = fourTimesKernel(0);
  const double* h50 = fourTimesKernel(1);
  const double* h25 = fourTimesKernel(2);
  const double row50[] = {0.1254161, -0.2110582, 0.6362364, 0.6362364, -0.2110582, 0.1254161};
  const double row75[] = {0.080365, -0.12767, 0.299699, 0.900181, -0.179386, 0.09882};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(h50[29 + i], row50[i]);
    EXPECT_NEAR(h75[29 + i], row75[i], 6e-7);
  }
  for (int k = 0; k < kTaps; ++k) {
    EXPECT_EQ(h25[k], h75[kTaps - 1 - k]);
    EXPECT_EQ(h50[k], h50[kTaps - 1 - k]);
  }
  EXPECT_NEAR(sum(h75), 1.0000032, 1e-9);
  EXPECT_NEAR(sum(h50), 1.0000058, 1e-9);
  EXPECT_NEAR(sum(h25), 1.0000032, 1e-9);

  const double* h2 = twoTimesKernel();
  EXPECT_NEAR(h2[31], 0.6357317598066, 1e-12);
  EXPECT_EQ(h2[31], h2[32]);
  EXPECT_NEAR(sum(h2), 0.99999973, 1e-8);
}

TEST(TruePeak, OversamplingFollowsTheRate) {
  EXPECT_EQ(oversamplingFor(44100.0f), Oversampling::kFourTimes);
  EXPECT_EQ(oversamplingFor(88199.0f), Oversampling::kFourTimes);
  EXPECT_EQ(oversamplingFor(88200.0f), Oversampling::kTwoTimes);
  EXPECT_EQ(oversamplingFor(176399.0f), Oversampling::kTwoTimes);
  EXPECT_EQ(oversamplingFor(176400.0f), Oversampling::kNone);
}

TEST(TruePeak, ImpulseReadsThroughTheMiddleAndTheOldestSample) {
  // Four times: the points beside the impulse win over the middle one.
  EXPECT_NEAR(impulseAtAge(31, Oversampling::kFourTimes), 0.900181, 5e-7);
  EXPECT_NEAR(impulseAtAge(32, Oversampling::kFourTimes), 0.900181, 5e-7);
  EXPECT_EQ(impulseAtAge(63, Oversampling::kFourTimes), 1.0);
  EXPECT_NEAR(impulseAtAge(31, Oversampling::kTwoTimes), 0.6357317598066, 1e-12);
  EXPECT_EQ(impulseAtAge(31, Oversampling::kNone), 0.0);
  EXPECT_EQ(impulseAtAge(63, Oversampling::kNone), 1.0);
}

TEST(TruePeak, KeepsTheSignOfTheLargestCandidate) {
  std::vector<double> s(kTaps, 0.0);
  s[32] = -1.0;
  EXPECT_NEAR(truePeak(s.data(), Oversampling::kFourTimes), -0.900181, 5e-7);
  // A raw sample as large as any interpolated point is kept.
  s.assign(kTaps, 0.0);
  s[0] = 0.5;
  EXPECT_EQ(truePeak(s.data(), Oversampling::kFourTimes), 0.5);
}

TEST(TruePeak, InterSamplePeakOfAQuarterRateSineIsFound) {
  // Samples at +-45 degrees of a sine at a quarter of the rate read 0.7071
  // of its peak; the half-way point lands on the crest.
  std::vector<double> s(kTaps);
  for (int k = 0; k < kTaps; ++k) s[k] = std::sin(3.14159265358979 * (k * 0.5 - 0.25));
  EXPECT_NEAR(std::fabs(truePeak(s.data(), Oversampling::kFourTimes)), 1.0, 0.01);
  EXPECT_NEAR(std::fabs(truePeak(s.data(), Oversampling::kTwoTimes)), 1.0, 0.01);
  EXPECT_NEAR(std::fabs(truePeak(s.data(), Oversampling::kNone)), 0.7071, 1e-4);
}
