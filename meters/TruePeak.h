// Precise mode: the largest of the ring's oldest sample and up to three
// interpolated points around the middle of the ring.
#pragma once

namespace truepeak {

constexpr int kTaps = 64;

enum class Oversampling { kFourTimes, kTwoTimes, kNone };

// Four times below 88200 Hz, two times below 176400 Hz, none above.
Oversampling oversamplingFor(float rate);

// s: 64 samples, s[0] the oldest. Returns the candidate of largest
// magnitude with its sign; ties keep the earlier candidate (raw first).
double truePeak(const double* s, Oversampling mode);
void truePeakStereo(const double* left, const double* right, Oversampling mode, double& outLeft,
                    double& outRight);
double truePeakMono(const double* s, Oversampling mode);

// Kernels, 64 taps each: point 0 -> c = 31.75, 1 -> 31.5, 2 -> 31.25.
const double* fourTimesKernel(int point);
const double* twoTimesKernel();

}  // namespace truepeak
