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

// The interpolator's kernels come in several builds; the widest the
// processor runs is chosen once, when the library loads. MORVANE_SIMD
// (scalar, sse2, avx2, avx512) asks for a narrower one. The scalar build is
// the reference; the vector builds sum in another order (and fused from
// AVX2 on), which moves a result by a few units in its last place. AVX-512
// only widens fourTimesRun, whose answers it leaves as AVX2 gives them.
enum class Path { kScalar = 0, kSse2 = 1, kAvx2 = 2, kAvx512 = 3 };
Path activePath();
const char* pathName(Path path);
// The widest path the processor and this build can run.
Path widestPath();
bool pathSupported(Path path);
// The path for a value of MORVANE_SIMD (null when unset): the one it names
// if that is narrower than the widest, else the widest.
Path pathFor(const char* asked);
// As truePeak, on the given path (which must be supported).
double truePeakOn(Path path, const double* s, Oversampling mode);

// The stereo four-times truePeak of n consecutive windows (n <= 64):
// window j is s[j .. j + 63] of each channel's s, which holds 63 + n
// samples and may be read (but not used) for kRunSlack more. Each window's
// sum runs in the same order whichever place it has in the run, so a
// window's answer does not depend on how a signal is cut into runs.
constexpr int kRunSlack = 7;
void fourTimesRun(const double* left, const double* right, int n, double* outLeft,
                  double* outRight);
// As fourTimesRun, on the given path (which must be supported).
void fourTimesRunOn(Path path, const double* left, const double* right, int n, double* outLeft,
                    double* outRight);

// Kernels, 64 taps each: point 0 -> c = 31.75, 1 -> 31.5, 2 -> 31.25.
const double* fourTimesKernel(int point);
const double* twoTimesKernel();

}  // namespace truepeak
