#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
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

namespace {

// Rings that stress the kernels' sums: full-scale noise, quiet noise,
// alternating full-scale samples (the sums cancel), a tone near the top of
// the band and one loud sample among quiet ones.
std::vector<std::vector<double>> testRings() {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<std::vector<double>> rings;
  for (int i = 0; i < 400; ++i) {
    std::vector<double> s(kTaps);
    const int kind = i % 5;
    for (int k = 0; k < kTaps; ++k) {
      switch (kind) {
        case 0: s[k] = d(rng); break;
        case 1: s[k] = 1e-6 * d(rng); break;
        case 2: s[k] = (k & 1 ? 1.0 : -1.0) * (0.99 + 0.01 * d(rng)); break;
        case 3: s[k] = 0.9 * std::sin(2.9 * k + i); break;
        default: s[k] = k == i % kTaps ? 1.0 : 1e-3 * d(rng); break;
      }
    }
    rings.push_back(s);
  }
  return rings;
}

}  // namespace

// The vector paths sum in another order (and fused on AVX2): their answers
// stay within 1e-12 of the largest sample of the scalar reference's.
TEST(TruePeakPaths, EveryPathMatchesTheScalarReference) {
  const auto rings = testRings();
  for (Path path : {Path::kSse2, Path::kAvx2, Path::kAvx512}) {
    if (!pathSupported(path)) continue;
    double worst = 0.0;
    for (Oversampling mode : {Oversampling::kFourTimes, Oversampling::kTwoTimes}) {
      for (const auto& s : rings) {
        double scale = 0.0;
        for (double v : s) scale = std::max(scale, std::fabs(v));
        const double ref = truePeakOn(Path::kScalar, s.data(), mode);
        const double got = truePeakOn(path, s.data(), mode);
        ASSERT_LE(std::fabs(got - ref), 1e-12 * scale) << pathName(path);
        worst = std::max(worst, std::fabs(got - ref) / scale);
      }
    }
    std::printf(
        "true peak on %s: largest difference from the scalar reference %.3g x the "
        "ring's peak\n",
        pathName(path), worst);
  }
}

// Runs of consecutive windows on the active path: each window within 1e-12
// of the scalar reference, and the same answer wherever the window falls in
// a run, whatever the run's length. A NaN only touches the windows it is in.
TEST(TruePeakPaths, RunsMatchTheScalarReferenceWindowByWindow) {
  const auto rings = testRings();
  std::vector<double> x;
  for (size_t i = 0; i < 8; ++i) x.insert(x.end(), rings[i].begin(), rings[i].end());
  const int windows = static_cast<int>(x.size()) - (kTaps - 1) - kRunSlack;
  const int nan = 300;
  x[nan] = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> right(x.rbegin(), x.rend());
  std::vector<double> first(static_cast<size_t>(windows));
  for (int n : {64, 1, 3, 4, 5, 63}) {
    SCOPED_TRACE(testing::Message() << "runs of " << n << " on " << pathName(activePath()));
    double outL[64], outR[64];
    for (int start = 0; start + n <= windows; start += n) {
      fourTimesRun(x.data() + start, right.data() + start, n, outL, outR);
      for (int j = 0; j < n; ++j) {
        const int w = start + j;
        double scale = 0.0;
        for (int k = 0; k < kTaps; ++k) {
          if (!std::isnan(x[w + k])) scale = std::max(scale, std::fabs(x[w + k]));
        }
        const double ref = truePeakOn(Path::kScalar, x.data() + w, Oversampling::kFourTimes);
        if (std::isnan(ref)) {
          ASSERT_TRUE(std::isnan(outL[j])) << w;
        } else {
          ASSERT_LE(std::fabs(outL[j] - ref), 1e-12 * scale) << w;
        }
        if (w > nan || w + kTaps <= nan) {
          ASSERT_FALSE(std::isnan(outL[j])) << w;
        }
        double scaleR = 0.0;
        for (int k = 0; k < kTaps; ++k) {
          if (!std::isnan(right[w + k])) scaleR = std::max(scaleR, std::fabs(right[w + k]));
        }
        const double refR = truePeakOn(Path::kScalar, right.data() + w, Oversampling::kFourTimes);
        if (!std::isnan(refR)) {
          ASSERT_LE(std::fabs(outR[j] - refR), 1e-12 * scaleR) << w;
        }
        if (n == 64) {
          first[static_cast<size_t>(w)] = outL[j];
        } else if (static_cast<size_t>(w) < first.size() && w < windows / 64 * 64) {
          ASSERT_TRUE(outL[j] == first[static_cast<size_t>(w)] ||
                      (std::isnan(outL[j]) && std::isnan(first[static_cast<size_t>(w)])))
              << w;
        }
      }
    }
  }
}

// AVX-512 runs eight windows where AVX2 runs four, each with the same sums.
TEST(TruePeakPaths, WiderRunsGiveTheSameAnswers) {
  if (!pathSupported(Path::kAvx512)) GTEST_SKIP() << "no AVX-512";
  const auto rings = testRings();
  std::vector<double> x;
  for (size_t i = 0; i < 6; ++i) x.insert(x.end(), rings[i].begin(), rings[i].end());
  for (int n : {64, 1, 7, 9, 61}) {
    double wideL[64], wideR[64], narrowL[64], narrowR[64];
    fourTimesRunOn(Path::kAvx512, x.data() + 5, x.data() + 70, n, wideL, wideR);
    fourTimesRunOn(Path::kAvx2, x.data() + 5, x.data() + 70, n, narrowL, narrowR);
    for (int j = 0; j < n; ++j) {
      ASSERT_EQ(wideL[j], narrowL[j]) << n << " " << j;
      ASSERT_EQ(wideR[j], narrowR[j]) << n << " " << j;
    }
  }
}

// The stereo entry point gives each channel what the one-channel call gives.
TEST(TruePeakPaths, StereoEqualsTwoChannels) {
  const auto rings = testRings();
  for (Oversampling mode :
       {Oversampling::kFourTimes, Oversampling::kTwoTimes, Oversampling::kNone}) {
    for (size_t i = 0; i + 1 < rings.size(); i += 2) {
      double left = 0.0, right = 0.0;
      truePeakStereo(rings[i].data(), rings[i + 1].data(), mode, left, right);
      EXPECT_EQ(left, truePeakMono(rings[i].data(), mode));
      EXPECT_EQ(right, truePeakMono(rings[i + 1].data(), mode));
    }
  }
}

TEST(TruePeakPaths, ChoiceFollowsTheProcessorAndTheEnvironment) {
  const Path widest = widestPath();
  const auto atMost = [widest](Path p) { return p < widest ? p : widest; };
  const struct {
    const char* asked;
    Path path;
  } cases[] = {{nullptr, widest},
               {"", widest},
               {"scalar", Path::kScalar},
               {"sse2", atMost(Path::kSse2)},
               {"avx2", atMost(Path::kAvx2)},
               {"avx512", widest},
               {"avx1024", widest},
               {"AVX2", widest}};
  for (const auto& c : cases) EXPECT_EQ(pathFor(c.asked), c.path) << (c.asked ? c.asked : "unset");

  const char* asked = std::getenv("MORVANE_SIMD");
  EXPECT_EQ(activePath(), pathFor(asked));
  std::printf("true-peak kernels: %s (widest here %s)\n", pathName(activePath()), pathName(widest));
#if defined(__x86_64__) || defined(__i386__)
  // Every x86 build has SSE2; a processor with AVX2 and FMA (or AVX-512) gets those.
  if (asked == nullptr) {
    EXPECT_NE(activePath(), Path::kScalar);
    EXPECT_EQ(activePath(), widest);
    if (pathSupported(Path::kAvx2)) {
      EXPECT_GE(activePath(), Path::kAvx2);
    }
  }
#endif
}
