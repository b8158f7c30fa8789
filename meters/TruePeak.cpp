#include "meters/TruePeak.h"

#include <cmath>

namespace truepeak {
namespace {

// Hann-windowed sinc, 7 decimals, for the points 31.75, 31.5 and 31.25.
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
                       0.14128 * std::cos(4.0 * pi * n / 64.0) - 0.01168 * std::cos(6.0 * pi * n / 64.0);
      taps[k] = sinc * w;
    }
  }
};

const TwoTimesKernel kTwoTimes;

// Four partial sums keep the adds independent.
inline double dot(const double* h, const double* s) {
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  for (int k = 0; k < kTaps; k += 4) {
    a0 += h[k] * s[k];
    a1 += h[k + 1] * s[k + 1];
    a2 += h[k + 2] * s[k + 2];
    a3 += h[k + 3] * s[k + 3];
  }
  return (a0 + a1) + (a2 + a3);
}

inline double larger(double current, double candidate) {
  return std::fabs(candidate) > std::fabs(current) ? candidate : current;
}

}  // namespace

Oversampling oversamplingFor(float rate) {
  if (rate < 88200.0f) return Oversampling::kFourTimes;
  if (rate < 176400.0f) return Oversampling::kTwoTimes;
  return Oversampling::kNone;
}

double truePeak(const double* s, Oversampling mode) {
  double best = s[0];
  switch (mode) {
    case Oversampling::kFourTimes:
      best = larger(best, dot(kFourTimes[0], s));
      best = larger(best, dot(kFourTimes[1], s));
      best = larger(best, dot(kFourTimes[2], s));
      break;
    case Oversampling::kTwoTimes:
      best = larger(best, dot(kTwoTimes.taps, s));
      break;
    case Oversampling::kNone:
      break;
  }
  return best;
}

void truePeakStereo(const double* left, const double* right, Oversampling mode, double& outLeft,
                    double& outRight) {
  outLeft = truePeak(left, mode);
  outRight = truePeak(right, mode);
}

double truePeakMono(const double* s, Oversampling mode) {
  return truePeak(s, mode);
}

const double* fourTimesKernel(int point) {
  return kFourTimes[point < 0 ? 0 : (point > 2 ? 2 : point)];
}

const double* twoTimesKernel() {
  return kTwoTimes.taps;
}

}  // namespace truepeak
