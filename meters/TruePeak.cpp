#include "meters/TruePeak.h"

#include <cmath>
#include <cstring>

namespace truepeak {
namespace {

// Hann-windowed sinc, 7 decimals, for the points 31.75, 31.5 and 31.25.
// clang-format off
alignas(16) constexpr double kFourTimes[3][kTaps] = {
{
    -0.0000011, 0.0000275, -0.0000919, 0.0001976, -0.0003479, 0.0005466,
    -0.0007972, 0.0011040, -0.0014711, 0.0019034, -0.0024060, 0.0029851,
    -0.0036474, 0.0044013, -0.0052563, 0.0062245, -0.0073207, 0.0085638,
    -0.0099780, 0.0115954, -0.0134592, 0.0156288, -0.0181888, 0.0212625,
    -0.0250382, 0.0298162, -0.0361076, 0.0448553, -0.0580102, 0.0803645,
    -0.1276698, 0.2996989, 0.9001807, -0.1793862, 0.0988198, -0.0675074,
    0.0506881, -0.0400874, 0.0327280, -0.0272766, 0.0230473, -0.0196516,
    0.0168535, -0.0145012, 0.0124932, -0.0107589, 0.0092477, -0.0079225,
    0.0067555, -0.0057254, 0.0048155, -0.0040124, 0.0033054, -0.0026856,
    0.0021455, -0.0016788, 0.0012797, -0.0009433, 0.0006651, -0.0004410,
    0.0002669, -0.0001394, 0.0000548, -0.0000098,
},
{
    -0.0000061, 0.0000565, -0.0001617, 0.0003264, -0.0005557, 0.0008545,
    -0.0012283, 0.0016828, -0.0022244, 0.0028598, -0.0035969, 0.0044443,
    -0.0054122, 0.0065126, -0.0077601, 0.0091725, -0.0107719, 0.0125867,
    -0.0146538, 0.0170218, -0.0197567, 0.0229502, -0.0267330, 0.0312985,
    -0.0369441, 0.0441522, -0.0537576, 0.0673398, -0.0882875, 0.1254161,
    -0.2110582, 0.6362364, 0.6362364, -0.2110582, 0.1254161, -0.0882875,
    0.0673398, -0.0537576, 0.0441522, -0.0369441, 0.0312985, -0.0267330,
    0.0229502, -0.0197567, 0.0170218, -0.0146538, 0.0125867, -0.0107719,
    0.0091725, -0.0077601, 0.0065126, -0.0054122, 0.0044443, -0.0035969,
    0.0028598, -0.0022244, 0.0016828, -0.0012283, 0.0008545, -0.0005557,
    0.0003264, -0.0001617, 0.0000565, -0.0000061,
},
{
    -0.0000098, 0.0000548, -0.0001394, 0.0002669, -0.0004410, 0.0006651,
    -0.0009433, 0.0012797, -0.0016788, 0.0021455, -0.0026856, 0.0033054,
    -0.0040124, 0.0048155, -0.0057254, 0.0067555, -0.0079225, 0.0092477,
    -0.0107589, 0.0124932, -0.0145012, 0.0168535, -0.0196516, 0.0230473,
    -0.0272766, 0.0327280, -0.0400874, 0.0506881, -0.0675074, 0.0988198,
    -0.1793862, 0.9001807, 0.2996989, -0.1276698, 0.0803645, -0.0580102,
    0.0448553, -0.0361076, 0.0298162, -0.0250382, 0.0212625, -0.0181888,
    0.0156288, -0.0134592, 0.0115954, -0.0099780, 0.0085638, -0.0073207,
    0.0062245, -0.0052563, 0.0044013, -0.0036474, 0.0029851, -0.0024060,
    0.0019034, -0.0014711, 0.0011040, -0.0007972, 0.0005466, -0.0003479,
    0.0001976, -0.0000919, 0.0000275, -0.0000011,
},
};
// clang-format on

struct TwoTimesKernel {
  alignas(16) double taps[kTaps];
  TwoTimesKernel() {
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < kTaps; ++k) {
      const double x = k - 31.5;
      const double sinc = std::sin(pi * x) / (pi * x);
      const double n = k + 0.5;
      // Four-term Blackman-Harris.
      const double w = 0.35875 - 0.48829 * std::cos(2.0 * pi * n / 64.0) +
                       0.14128 * std::cos(4.0 * pi * n / 64.0) -
                       0.01168 * std::cos(6.0 * pi * n / 64.0);
      taps[k] = sinc * w;
    }
  }
};

const TwoTimesKernel kTwoTimes;

// The four-times kernels folded about the ring's middle: with
// P[k] = s[k] + s[63 - k] and M[k] = s[k] - s[63 - k] (k < 32), the outer
// points are E + O and E - O, E = sum even[k] P[k], O = sum odd[k] M[k],
// and the middle point is sum h[k] P[k]: half the multiplications.
struct FoldedKernels {
  alignas(16) double even[kTaps / 2];
  alignas(16) double odd[kTaps / 2];
  alignas(16) double middle[kTaps / 2];
  alignas(16) double twoTimes[kTaps / 2];
  FoldedKernels() {
    for (int k = 0; k < kTaps / 2; ++k) {
      even[k] = 0.5 * (kFourTimes[0][k] + kFourTimes[0][kTaps - 1 - k]);
      odd[k] = 0.5 * (kFourTimes[0][k] - kFourTimes[0][kTaps - 1 - k]);
      middle[k] = kFourTimes[1][k];
      twoTimes[k] = kTwoTimes.taps[k];
    }
  }
};

const FoldedKernels kFolded;

inline double larger(double current, double candidate) {
  return std::fabs(candidate) > std::fabs(current) ? candidate : current;
}

// Two doubles per operation (SSE2 on x86; plain code elsewhere).
typedef double Pair __attribute__((vector_size(16)));

inline Pair loadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}

inline Pair swapPair(Pair v) { return Pair{v[1], v[0]}; }

inline double total(Pair v) { return v[0] + v[1]; }

// The three four-times points of one ring, folded (see FoldedKernels).
struct FourPoints {
  Pair e, o, m;
};

inline void accumulate(const double* s, int k, FourPoints& acc) {
  const Pair lo = loadPair(s + k);
  const Pair hi = swapPair(loadPair(s + kTaps - 2 - k));
  const Pair p = lo + hi;
  const Pair d = lo - hi;
  acc.e += loadPair(kFolded.even + k) * p;
  acc.o += loadPair(kFolded.odd + k) * d;
  acc.m += loadPair(kFolded.middle + k) * p;
}

inline double pick(const double* s, const FourPoints& a, const FourPoints& b) {
  const double e = total(a.e + b.e);
  const double o = total(a.o + b.o);
  double best = s[0];
  best = larger(best, e + o);             // 31.75
  best = larger(best, total(a.m + b.m));  // 31.5
  return larger(best, e - o);             // 31.25
}

inline double fourTimes(const double* s) {
  FourPoints a{}, b{};
  for (int k = 0; k < kTaps / 2; k += 4) {
    accumulate(s, k, a);
    accumulate(s, k + 2, b);
  }
  return pick(s, a, b);
}

inline void fourTimesStereo(const double* left, const double* right, double& outLeft,
                            double& outRight) {
  FourPoints la{}, lb{}, ra{}, rb{};
  for (int k = 0; k < kTaps / 2; k += 4) {
    accumulate(left, k, la);
    accumulate(right, k, ra);
    accumulate(left, k + 2, lb);
    accumulate(right, k + 2, rb);
  }
  outLeft = pick(left, la, lb);
  outRight = pick(right, ra, rb);
}

inline double twoTimes(const double* s) {
  Pair a{}, b{};
  for (int k = 0; k < kTaps / 2; k += 4) {
    a += loadPair(kFolded.twoTimes + k) * (loadPair(s + k) + swapPair(loadPair(s + kTaps - 2 - k)));
    b += loadPair(kFolded.twoTimes + k + 2) *
         (loadPair(s + k + 2) + swapPair(loadPair(s + kTaps - 4 - k)));
  }
  return larger(s[0], total(a + b));
}

}  // namespace

Oversampling oversamplingFor(float rate) {
  if (rate < 88200.0f) return Oversampling::kFourTimes;
  if (rate < 176400.0f) return Oversampling::kTwoTimes;
  return Oversampling::kNone;
}

double truePeak(const double* s, Oversampling mode) {
  switch (mode) {
    case Oversampling::kFourTimes: return fourTimes(s);
    case Oversampling::kTwoTimes: return twoTimes(s);
    case Oversampling::kNone: break;
  }
  return s[0];
}

void truePeakStereo(const double* left, const double* right, Oversampling mode, double& outLeft,
                    double& outRight) {
  if (mode == Oversampling::kFourTimes) {
    fourTimesStereo(left, right, outLeft, outRight);
    return;
  }
  outLeft = truePeak(left, mode);
  outRight = truePeak(right, mode);
}

double truePeakMono(const double* s, Oversampling mode) { return truePeak(s, mode); }

const double* fourTimesKernel(int point) {
  return kFourTimes[point < 0 ? 0 : (point > 2 ? 2 : point)];
}

const double* twoTimesKernel() { return kTwoTimes.taps; }

}  // namespace truepeak
