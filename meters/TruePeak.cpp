/*
 * Finds the true peak of a 64-sample window: of the oldest sample s[0] and a few points
 * interpolated near the window's middle, the value with the largest magnitude, sign kept.
 * Four-times mode tests three points from the fixed kernels; two-times mode tests one midpoint
 * from a Blackman-Harris windowed sinc built at start-up. Both kernels are folded into half-length
 * tables, which scalar, paired, AVX2 and AVX-512 code sum in different orders. One row of kPaths
 * is chosen once during static initialisation, from the CPU's features and the MORVANE_SIMD
 * variable. The public functions dispatch through that row or through a Path given by the caller.
 */
#include "meters/TruePeak.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Gates the AVX2 and AVX-512 kernels, their kPaths rows and their CPU checks; without it only the
// scalar and paired paths exist.
#define MORVANE_X86 1
#endif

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
      // x is k - 31.5, never zero for an integer k, so the sinc never divides by zero. The kernel
      // is centred halfway between taps 31 and 32: at k = 31, x = -0.5 and the sinc is sin(-pi/2)
      // / (-pi/2) = 2/pi, about 0.6366.
      const double x = k - 31.5;
      const double sinc = std::sin(pi * x) / (pi * x);
      // Taking n = k + 0.5 makes the window symmetric over the 64 taps, so taps[k] equals taps[63
      // - k]. The folded two-times sum depends on this, because it keeps only the first half.
      const double n = k + 0.5;
      // Four-term Blackman-Harris.
      const double w = 0.35875 - 0.48829 * std::cos(2.0 * pi * n / 64.0) +
                       0.14128 * std::cos(4.0 * pi * n / 64.0) -
                       0.01168 * std::cos(6.0 * pi * n / 64.0);
      taps[k] = sinc * w;
    }
  }
};

// Built during static initialisation. kFolded, defined later in this file, copies it, so it must
// stay defined before kFolded.
const TwoTimesKernel kTwoTimes;

// The four-times kernels folded about the ring's middle: with
// P[k] = s[k] + s[63 - k] and M[k] = s[k] - s[63 - k] (k < 32), the outer
// points are E + O and E - O, E = sum even[k] P[k], O = sum odd[k] M[k],
// and the middle point is sum h[k] P[k]: half the multiplications.
struct FoldedKernels {
  // The 64-byte alignment is needed because the AVX2 code reads these tables with aligned loads at
  // k = 0, 4, 8 and so on.
  alignas(64) double even[kTaps / 2];
  alignas(64) double odd[kTaps / 2];
  alignas(64) double middle[kTaps / 2];
  alignas(64) double twoTimes[kTaps / 2];
  FoldedKernels() {
    for (int k = 0; k < kTaps / 2; ++k) {
      // The 0.5 is needed because P and M each hold both samples. With a = row0[k] and b = row0[63
      // - k], E + O gives 0.5(a+b)(s[k]+s[63-k]) + 0.5(a-b)(s[k]-s[63-k]) = a s[k] + b s[63-k],
      // which is the full 31.75 sum.
      even[k] = 0.5 * (kFourTimes[0][k] + kFourTimes[0][kTaps - 1 - k]);
      odd[k] = 0.5 * (kFourTimes[0][k] - kFourTimes[0][kTaps - 1 - k]);
      // The middle point is multiplied only by the pair sums P, so only its first 32 taps are
      // kept.
      middle[k] = kFourTimes[1][k];
      twoTimes[k] = kTwoTimes.taps[k];
    }
  }
};

const FoldedKernels kFolded;

// Keeps the sign of the winner, and a tie keeps current, so the earlier candidate wins. A NaN
// candidate makes the comparison false and never replaces current.
inline double larger(double current, double candidate) {
  return std::fabs(candidate) > std::fabs(current) ? candidate : current;
}

// The oldest sample and the three four-times points from their folded sums.
inline double pickFour(double oldest, double e, double o, double m) {
  // Candidates are taken in a fixed order, oldest sample first. Because a tie keeps the earlier
  // one, every path must use this same order.
  double best = oldest;
  best = larger(best, e + o);  // 31.75
  best = larger(best, m);      // 31.5
  return larger(best, e - o);  // 31.25
}

// ---- scalar: the reference, summed in tap order.

void fourScalar(const double* s, double& e, double& o, double& m) {
  e = o = m = 0.0;
  for (int k = 0; k < kTaps / 2; ++k) {
    const double p = s[k] + s[kTaps - 1 - k];
    const double d = s[k] - s[kTaps - 1 - k];
    e += kFolded.even[k] * p;
    o += kFolded.odd[k] * d;
    m += kFolded.middle[k] * p;
  }
}

// The reference result for the four-times mode; the wider paths regroup the same products, so
// their results can differ from it in the last bits.
double fourTimesScalar(const double* s) {
  double e, o, m;
  fourScalar(s, e, o, m);
  return pickFour(s[0], e, o, m);
}

void fourTimesStereoScalar(const double* left, const double* right, double& outLeft,
                           double& outRight) {
  outLeft = fourTimesScalar(left);
  outRight = fourTimesScalar(right);
}

// A single midpoint between taps 31 and 32, competing only with the oldest sample.
double twoTimesScalar(const double* s) {
  double sum = 0.0;
  for (int k = 0; k < kTaps / 2; ++k) sum += kFolded.twoTimes[k] * (s[k] + s[kTaps - 1 - k]);
  return larger(s[0], sum);
}

// ---- two doubles per operation (SSE2 on x86; plain code elsewhere).

typedef double Pair __attribute__((vector_size(16)));

// memcpy lets s + k be unaligned; any window start in a run is a legal pointer.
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

// The newest samples are read one by one: the front end has just stored
// s[63] as a single double, and a wider load over it would stall until that
// store is written out.
inline void accumulate(const double* s, int k, FourPoints& acc) {
  // Lane 0 pairs tap k with tap 63 - k, and lane 1 pairs tap k + 1 with tap 62 - k, as the scalar
  // fold does.
  const Pair lo = loadPair(s + k);
  const Pair hi = Pair{s[kTaps - 1 - k], s[kTaps - 2 - k]};
  const Pair p = lo + hi;
  const Pair d = lo - hi;
  acc.e += loadPair(kFolded.even + k) * p;
  acc.o += loadPair(kFolded.odd + k) * d;
  acc.m += loadPair(kFolded.middle + k) * p;
}

inline double pick(const double* s, const FourPoints& a, const FourPoints& b) {
  return pickFour(s[0], total(a.e + b.e), total(a.o + b.o), total(a.m + b.m));
}

// Two accumulators, for k and k + 2, split each sum into two independent chains. The step of four
// covers the 32 folded taps in eight iterations.
double fourTimesPair(const double* s) {
  FourPoints a{}, b{};
  for (int k = 0; k < kTaps / 2; k += 4) {
    accumulate(s, k, a);
    accumulate(s, k + 2, b);
  }
  return pick(s, a, b);
}

// The two channels' chains are interleaved, so each channel's multiplies overlap with the other's.
void fourTimesStereoPair(const double* left, const double* right, double& outLeft,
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

// Chain b reads its mirrored samples with one wide load plus a swap. At k = 0 it covers s[61] and
// s[60], so only chain a reads the newest sample s[63], and it reads it singly.
double twoTimesPair(const double* s) {
  Pair a{}, b{};
  for (int k = 0; k < kTaps / 2; k += 4) {
    a += loadPair(kFolded.twoTimes + k) *
         (loadPair(s + k) + Pair{s[kTaps - 1 - k], s[kTaps - 2 - k]});
    b += loadPair(kFolded.twoTimes + k + 2) *
         (loadPair(s + k + 2) + swapPair(loadPair(s + kTaps - 4 - k)));
  }
  return larger(s[0], total(a + b));
}

#ifdef MORVANE_X86
// ---- four doubles per operation, fused multiply-add. Every value stays in
// a register: 64-bit mingw-w64 cannot align the stack for a spilled ymm.

#define MORVANE_AVX2 __attribute__((target("avx2,fma")))

// Adds the high half of the vector to the low half, then adds the two remaining lanes.
MORVANE_AVX2 inline double total4(__m256d v) {
  const __m128d h = _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
  return _mm_cvtsd_f64(_mm_add_sd(h, _mm_unpackhi_pd(h, h)));
}

// s[k .. k+3] and s[63-k .. 60-k]. At k = 0 the newest sample is read on
// its own (see accumulate).
MORVANE_AVX2 inline void ends4(const double* s, int k, __m256d& lo, __m256d& hi) {
  lo = _mm256_loadu_pd(s + k);
  // At k = 0, hi holds s[63], s[62], s[61], s[60]. s[63] and s[62] come from scalar loads, and the
  // older pair is swapped into place.
  if (k == 0) {
    const __m128d newest = _mm_loadh_pd(_mm_load_sd(s + kTaps - 1), s + kTaps - 2);
    const __m128d older = _mm_loadu_pd(s + kTaps - 4);
    hi = _mm256_insertf128_pd(_mm256_castpd128_pd256(newest), _mm_shuffle_pd(older, older, 1), 1);
  } else {
    // The 0x1B permute reverses the four lanes, so the load of s[60-k .. 63-k] becomes s[63-k],
    // s[62-k], s[61-k], s[60-k].
    hi = _mm256_permute4x64_pd(_mm256_loadu_pd(s + kTaps - 4 - k), 0x1B);
  }
}

MORVANE_AVX2 inline void four4(const double* s, __m256d& e, __m256d& o, __m256d& m, int k) {
  __m256d lo, hi;
  ends4(s, k, lo, hi);
  const __m256d p = _mm256_add_pd(lo, hi);
  // These are aligned loads, so they need k to be a multiple of four and the tables' 64-byte
  // alignment.
  e = _mm256_fmadd_pd(_mm256_load_pd(kFolded.even + k), p, e);
  o = _mm256_fmadd_pd(_mm256_load_pd(kFolded.odd + k), _mm256_sub_pd(lo, hi), o);
  m = _mm256_fmadd_pd(_mm256_load_pd(kFolded.middle + k), p, m);
}

// The k = 0 step comes before the loop, so the loop's calls all take the wide-load branch of
// ends4.
MORVANE_AVX2 double fourTimesAvx2(const double* s) {
  __m256d e = _mm256_setzero_pd(), o = e, m = e;
  four4(s, e, o, m, 0);
  for (int k = 4; k < kTaps / 2; k += 4) four4(s, e, o, m, k);
  return pickFour(s[0], total4(e), total4(o), total4(m));
}

MORVANE_AVX2 void fourTimesStereoAvx2(const double* left, const double* right, double& outLeft,
                                      double& outRight) {
  __m256d le = _mm256_setzero_pd(), lo = le, lm = le, re = le, ro = le, rm = le;
  four4(left, le, lo, lm, 0);
  four4(right, re, ro, rm, 0);
  for (int k = 4; k < kTaps / 2; k += 4) {
    four4(left, le, lo, lm, k);
    four4(right, re, ro, rm, k);
  }
  outLeft = pickFour(left[0], total4(le), total4(lo), total4(lm));
  outRight = pickFour(right[0], total4(re), total4(ro), total4(rm));
}

// Steps by eight with two accumulators, so the calls ends4(k + 4) never take the k = 0 branch.
MORVANE_AVX2 double twoTimesAvx2(const double* s) {
  __m256d a = _mm256_setzero_pd(), b = a;
  for (int k = 0; k < kTaps / 2; k += 8) {
    __m256d lo, hi;
    ends4(s, k, lo, hi);
    a = _mm256_fmadd_pd(_mm256_load_pd(kFolded.twoTimes + k), _mm256_add_pd(lo, hi), a);
    ends4(s, k + 4, lo, hi);
    b = _mm256_fmadd_pd(_mm256_load_pd(kFolded.twoTimes + k + 4), _mm256_add_pd(lo, hi), b);
  }
  return larger(s[0], total4(_mm256_add_pd(a, b)));
}

// Four windows a time, one window in each lane. Each point sums its first
// and its last 16 taps in tap order apart, then adds the two: two chains of
// 16 multiply-adds instead of one of 32.
MORVANE_AVX2 inline __m256d larger4(__m256d current, __m256d candidate) {
  // Clearing the sign bit with -0.0 gives the absolute value. An ordered greater-than is false on
  // NaN, so the result matches larger().
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d wins =
      _mm256_cmp_pd(_mm256_andnot_pd(sign, candidate), _mm256_andnot_pd(sign, current), _CMP_GT_OQ);
  return _mm256_blendv_pd(current, candidate, wins);
}

// Lane l of every vector computes window j + l, the window that starts at s + j + l. Each group
// therefore yields four consecutive windows' peaks, in the same candidate order as pickFour.
MORVANE_AVX2 void fourTimesRunOne(const double* s, int n, double* out) {
  // The 32 folded taps are split into 0..15 and 16..31, which are summed in separate chains and
  // added at the end.
  constexpr int kHalf = kTaps / 4;
  for (int j = 0; j < n; j += 4) {
    __m256d e0 = _mm256_setzero_pd(), e1 = e0, o0 = e0, o1 = e0, m0 = e0, m1 = e0;
    for (int k = 0; k < kHalf; ++k) {
      // One unaligned load gives tap k of four neighbouring windows. b0 gives their tap 63 - k, so
      // p0 and the difference fold the four windows at once.
      __m256d a0 = _mm256_loadu_pd(s + j + k), b0 = _mm256_loadu_pd(s + j + kTaps - 1 - k);
      __m256d a1 = _mm256_loadu_pd(s + j + kHalf + k);
      __m256d b1 = _mm256_loadu_pd(s + j + kTaps - 1 - kHalf - k);
      // In registers: the compiler would otherwise load each twice, once
      // into the sum and once into the difference, and the loads are what
      // limits this loop.
      __asm__("" : "+x"(a0), "+x"(b0), "+x"(a1), "+x"(b1));
      const __m256d p0 = _mm256_add_pd(a0, b0);
      e0 = _mm256_fmadd_pd(p0, _mm256_broadcast_sd(kFolded.even + k), e0);
      m0 = _mm256_fmadd_pd(p0, _mm256_broadcast_sd(kFolded.middle + k), m0);
      o0 = _mm256_fmadd_pd(_mm256_sub_pd(a0, b0), _mm256_broadcast_sd(kFolded.odd + k), o0);
      const __m256d p1 = _mm256_add_pd(a1, b1);
      e1 = _mm256_fmadd_pd(p1, _mm256_broadcast_sd(kFolded.even + kHalf + k), e1);
      m1 = _mm256_fmadd_pd(p1, _mm256_broadcast_sd(kFolded.middle + kHalf + k), m1);
      o1 = _mm256_fmadd_pd(_mm256_sub_pd(a1, b1), _mm256_broadcast_sd(kFolded.odd + kHalf + k), o1);
    }
    // The middle point's two halves are added inside the larger4 call below.
    const __m256d e = _mm256_add_pd(e0, e1), o = _mm256_add_pd(o0, o1);
    // As pickFour: the oldest sample, then 31.75, 31.5 and 31.25.
    __m256d best = larger4(_mm256_loadu_pd(s + j), _mm256_add_pd(e, o));
    best = larger4(larger4(best, _mm256_add_pd(m0, m1)), _mm256_sub_pd(e, o));
    // A final group with fewer than four windows goes through a stack buffer, so only n outputs
    // are written.
    if (n - j >= 4) {
      _mm256_storeu_pd(out + j, best);
    } else {
      double t[4];
      _mm256_storeu_pd(t, best);
      for (int m = 0; m < n - j; ++m) out[j + m] = t[m];
    }
  }
}

MORVANE_AVX2 void fourTimesRunAvx2(const double* left, const double* right, int n, double* outLeft,
                                   double* outRight) {
  // Left and right run one after the other; no kernel loads are shared between them.
  fourTimesRunOne(left, n, outLeft);
  fourTimesRunOne(right, n, outRight);
}

// The same sums eight windows a time: each lane's answer is the AVX2 one.
#define MORVANE_AVX512 __attribute__((target("avx512f,avx2,fma")))

// Same rule as larger4: a NaN compares false and keeps current.
MORVANE_AVX512 inline __m512d larger8(__m512d current, __m512d candidate) {
  const __mmask8 wins =
      _mm512_cmp_pd_mask(_mm512_abs_pd(candidate), _mm512_abs_pd(current), _CMP_GT_OQ);
  return _mm512_mask_blend_pd(wins, current, candidate);
}

// One channel's sums for eight windows: each point's first and last 16
// taps apart, as the AVX2 run sums them. Named registers, not references
// chosen at run time, so that none of the twelve lives in memory.
struct Sums8 {
  __m512d evenFirst, oddFirst, middleFirst, evenLast, oddLast, middleLast;
};

// Taps k and k + 16 of one channel's eight windows from s + j.
MORVANE_AVX512 inline void addTaps(Sums8& u, const double* s, int k, __m512d evenFirst,
                                   __m512d oddFirst, __m512d middleFirst, __m512d evenLast,
                                   __m512d oddLast, __m512d middleLast) {
  // As in fourTimesRunOne, taps 0..15 and 16..31 go into separate chains.
  constexpr int kHalf = kTaps / 4;
  __m512d a0 = _mm512_loadu_pd(s + k), b0 = _mm512_loadu_pd(s + kTaps - 1 - k);
  __m512d a1 = _mm512_loadu_pd(s + kHalf + k), b1 = _mm512_loadu_pd(s + kTaps - 1 - kHalf - k);
  // Each loaded once, as in fourTimesRunOne.
  __asm__("" : "+v"(a0), "+v"(b0), "+v"(a1), "+v"(b1));
  const __m512d p0 = _mm512_add_pd(a0, b0);
  u.evenFirst = _mm512_fmadd_pd(p0, evenFirst, u.evenFirst);
  u.middleFirst = _mm512_fmadd_pd(p0, middleFirst, u.middleFirst);
  u.oddFirst = _mm512_fmadd_pd(_mm512_sub_pd(a0, b0), oddFirst, u.oddFirst);
  const __m512d p1 = _mm512_add_pd(a1, b1);
  u.evenLast = _mm512_fmadd_pd(p1, evenLast, u.evenLast);
  u.middleLast = _mm512_fmadd_pd(p1, middleLast, u.middleLast);
  u.oddLast = _mm512_fmadd_pd(_mm512_sub_pd(a1, b1), oddLast, u.oddLast);
}

MORVANE_AVX512 inline void pick8(const double* s, int j, int n, const Sums8& u, double* out) {
  const __m512d e = _mm512_add_pd(u.evenFirst, u.evenLast);
  const __m512d o = _mm512_add_pd(u.oddFirst, u.oddLast);
  __m512d best = larger8(_mm512_loadu_pd(s + j), _mm512_add_pd(e, o));
  best = larger8(larger8(best, _mm512_add_pd(u.middleFirst, u.middleLast)), _mm512_sub_pd(e, o));
  const int left = n - j;
  // The mask trims the last group. For example, left = 3 gives (1 << 3) - 1 = 0b111, so three
  // lanes are stored.
  _mm512_mask_storeu_pd(out + j, static_cast<__mmask8>(left >= 8 ? 0xff : (1 << left) - 1), best);
}

// Both channels in one loop, so that each tap's kernel values are loaded once.
MORVANE_AVX512 void fourTimesRunAvx512(const double* left, const double* right, int n,
                                       double* outLeft, double* outRight) {
  constexpr int kHalf = kTaps / 4;
  for (int j = 0; j < n; j += 8) {
    const __m512d zero = _mm512_setzero_pd();
    Sums8 l{zero, zero, zero, zero, zero, zero}, r = l;
    for (int k = 0; k < kHalf; ++k) {
      // Each tap's six kernel values are broadcast once and then used by both channels' addTaps.
      const __m512d evenFirst = _mm512_set1_pd(kFolded.even[k]);
      const __m512d oddFirst = _mm512_set1_pd(kFolded.odd[k]);
      const __m512d middleFirst = _mm512_set1_pd(kFolded.middle[k]);
      const __m512d evenLast = _mm512_set1_pd(kFolded.even[kHalf + k]);
      const __m512d oddLast = _mm512_set1_pd(kFolded.odd[kHalf + k]);
      const __m512d middleLast = _mm512_set1_pd(kFolded.middle[kHalf + k]);
      addTaps(l, left + j, k, evenFirst, oddFirst, middleFirst, evenLast, oddLast, middleLast);
      addTaps(r, right + j, k, evenFirst, oddFirst, middleFirst, evenLast, oddLast, middleLast);
    }
    pick8(left, j, n, l, outLeft);
    pick8(right, j, n, r, outRight);
  }
}

#endif

// A run window by window, on the path's stereo kernel.
template <void (*kStereo)(const double*, const double*, double&, double&)>
void fourTimesRunEach(const double* left, const double* right, int n, double* outLeft,
                      double* outRight) {
  // Window j starts at left + j and right + j; outputs are written one by one.
  for (int j = 0; j < n; ++j) kStereo(left + j, right + j, outLeft[j], outRight[j]);
}

// One row per path. The row's position must equal the Path's integer value, because every lookup
// indexes kPaths with static_cast<int>(path).
struct Kernels {
  Path path;
  double (*fourTimes)(const double*);
  void (*fourTimesStereo)(const double*, const double*, double&, double&);
  double (*twoTimes)(const double*);
  void (*fourTimesRun)(const double*, const double*, int, double*, double*);
};

// The AVX-512 row reuses the AVX2 single-window kernels; only its run function is wider.
const Kernels kPaths[] = {
    {Path::kScalar, fourTimesScalar, fourTimesStereoScalar, twoTimesScalar,
     fourTimesRunEach<fourTimesStereoScalar>},
    {Path::kSse2, fourTimesPair, fourTimesStereoPair, twoTimesPair,
     fourTimesRunEach<fourTimesStereoPair>},
#ifdef MORVANE_X86
    {Path::kAvx2, fourTimesAvx2, fourTimesStereoAvx2, twoTimesAvx2, fourTimesRunAvx2},
    {Path::kAvx512, fourTimesAvx2, fourTimesStereoAvx2, twoTimesAvx2, fourTimesRunAvx512},
#endif
};
// Four on x86 builds, two elsewhere.
constexpr int kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);

bool supported(Path path) {
  switch (path) {
    case Path::kScalar:
    case Path::kSse2: return true;  // the baseline of every x86 build; plain code elsewhere
#ifdef MORVANE_X86
    case Path::kAvx2:
      // __builtin_cpu_init runs before each feature query, because kActive calls this during
      // static initialisation, possibly before the runtime has set up its CPU data.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case Path::kAvx512:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") &&
             __builtin_cpu_supports("fma");
#else
    default: break;
#endif
  }
  return false;
}

// Walks down from the last row and returns the first supported path; row 0 is returned without a
// check.
Path widest() {
  int p = kPathCount - 1;
  while (p > 0 && !supported(static_cast<Path>(p))) --p;
  return static_cast<Path>(p);
}

// Only names below the widest supported path are compared, so MORVANE_SIMD can narrow the choice
// but never widen it. Unknown names are ignored. On an AVX2-only machine, "avx512" leaves avx2 and
// "sse2" gives sse2.
Path choose(const char* asked) {
  int p = static_cast<int>(widest());
  if (asked != nullptr) {
    for (int q = 0; q < p; ++q) {
      if (std::strcmp(asked, pathName(static_cast<Path>(q))) == 0) p = q;
    }
  }
  return static_cast<Path>(p);
}

// Chosen once at load time; later changes to MORVANE_SIMD have no effect.
const Kernels* const kActive = &kPaths[static_cast<int>(choose(std::getenv("MORVANE_SIMD")))];

}  // namespace

// 48000 gives four-times, 88200 and 96000 give two-times, and 176400 and up take no oversampling.
Oversampling oversamplingFor(float rate) {
  if (rate < 88200.0f) return Oversampling::kFourTimes;
  if (rate < 176400.0f) return Oversampling::kTwoTimes;
  return Oversampling::kNone;
}

Path activePath() { return kActive->path; }

const char* pathName(Path path) {
  switch (path) {
    case Path::kScalar: return "scalar";
    case Path::kSse2: return "sse2";
    case Path::kAvx2: return "avx2";
    case Path::kAvx512: return "avx512";
  }
  return "?";
}

Path widestPath() { return widest(); }

Path pathFor(const char* asked) { return choose(asked); }

// The index check comes first, so a path with no row, such as avx2 on a non-x86 build, reports
// unsupported without a CPU query.
bool pathSupported(Path path) { return static_cast<int>(path) < kPathCount && supported(path); }

// An out-of-range path falls back to the scalar row. The path's CPU support is not checked here.
// kNone returns the oldest sample unchanged.
double truePeakOn(Path path, const double* s, Oversampling mode) {
  const Kernels& k = kPaths[static_cast<int>(path) < kPathCount ? static_cast<int>(path) : 0];
  switch (mode) {
    case Oversampling::kFourTimes: return k.fourTimes(s);
    case Oversampling::kTwoTimes: return k.twoTimes(s);
    case Oversampling::kNone: break;
  }
  return s[0];
}

double truePeak(const double* s, Oversampling mode) { return truePeakOn(activePath(), s, mode); }

// Only the four-times mode has a paired-channel kernel; the other modes handle each channel
// separately.
void truePeakStereo(const double* left, const double* right, Oversampling mode, double& outLeft,
                    double& outRight) {
  if (mode == Oversampling::kFourTimes) {
    kActive->fourTimesStereo(left, right, outLeft, outRight);
    return;
  }
  outLeft = truePeak(left, mode);
  outRight = truePeak(right, mode);
}

double truePeakMono(const double* s, Oversampling mode) { return truePeak(s, mode); }

// The caller's outputs must hold n values per channel; window j starts at left + j and right + j.
void fourTimesRun(const double* left, const double* right, int n, double* outLeft,
                  double* outRight) {
  kActive->fourTimesRun(left, right, n, outLeft, outRight);
}

// An out-of-range path runs the scalar row, with no CPU check, as in truePeakOn.
void fourTimesRunOn(Path path, const double* left, const double* right, int n, double* outLeft,
                    double* outRight) {
  const int p = static_cast<int>(path) < kPathCount ? static_cast<int>(path) : 0;
  kPaths[p].fourTimesRun(left, right, n, outLeft, outRight);
}

// point is clamped to 0..2, the three four-times points in table order.
const double* fourTimesKernel(int point) {
  return kFourTimes[point < 0 ? 0 : (point > 2 ? 2 : point)];
}

const double* twoTimesKernel() { return kTwoTimes.taps; }

}  // namespace truepeak
