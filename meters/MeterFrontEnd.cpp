#include "meters/MeterFrontEnd.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "meters/MeterTime.h"

MeterFrontEnd::MeterFrontEnd() { std::memset(rings_, 0, sizeof(rings_)); }

void MeterFrontEnd::setPrecise(float v) {
  preciseValue_.store(v);
  precise_.store(metertime::choice(v, 1));
  // The audio thread owns the rings; it empties them before its next sample.
  clearRequested_.store(true);
}

void MeterFrontEnd::setMidSide(float v) {
  midSideValue_.store(v);
  midSide_.store(metertime::choice(v, 1));
}

void MeterFrontEnd::setMidSideType(float v) {
  midSideTypeValue_.store(v);
  const int type = metertime::choice(v, 2);
  midSideType_.store(type);
  midScale_.store(type == 0 ? 1.0 : (type == 1 ? static_cast<double>(0.708f) : 0.5));
}

void MeterFrontEnd::setReferenceGain(double gain) {
  referenceGain_.store(gain);
  inverseReferenceGain_.store(1.0 / gain);
}

MeterFrontEnd::Block MeterFrontEnd::begin(float rate) {
  if (clearRequested_.load()) {
    clearRequested_.store(false);
    std::memset(rings_, 0, sizeof(rings_));
    index_ = 0;
  }
  Block b;
  b.rings[0] = rings_[0];
  b.rings[1] = rings_[1];
  b.index = index_;
  b.oversampling = truepeak::oversamplingFor(rate);
  b.precise = precise_.load() == 1;
  b.midSide = midSide_.load() == 1;
  b.midScale = midScale_.load();
  b.inverseReference = inverseReferenceGain_.load();
  b.check = 0.0;
  b.batched = b.precise && b.oversampling == truepeak::Oversampling::kFourTimes;
  b.peakIndex = 0;
  b.lastRun = 0;
  for (int c = 0; c < 2; ++c) {
    b.window[c] = window_[c];
    b.peaks[c] = peaks_[c];
  }
  return b;
}

namespace {

// Samples into doubles, two at a time; true when one of them is not finite.
bool widen(const float* in, double* out, int n) {
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  __m128i bad = _mm_setzero_si128();
  int j = 0;
  for (; j + 2 <= n; j += 2) {
    const __m128i bits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + j));
    bad = _mm_or_si128(bad, _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
    _mm_storeu_pd(out + j, _mm_cvtps_pd(_mm_castsi128_ps(bits)));
  }
  // The upper half of each load is zero, never all exponent bits.
  bool nonFinite = _mm_movemask_epi8(bad) != 0;
  for (; j < n; ++j) {
    out[j] = in[j];
    nonFinite = nonFinite || !std::isfinite(in[j]);
  }
  return nonFinite;
}

}  // namespace

void MeterFrontEnd::Block::interpolate(const float* inLeft, const float* inRight, int n) {
  const float* in[2] = {inLeft, inRight};
  bool nonFinite = false;
  for (int c = 0; c < 2; ++c) {
    double* w = window[c];
    // The 63 samples before the run: the last run's newest, or the ring's.
    if (lastRun > 0)
      std::memmove(w, w + lastRun, (kRing - 1) * sizeof(double));
    else
      std::memcpy(w, rings[c] + index + 1, (kRing - 1) * sizeof(double));
    nonFinite = widen(in[c], w + kRing - 1, n) || nonFinite;
    for (int j = n; j < kRun + truepeak::kRunSlack; ++j) w[kRing - 1 + j] = 0.0;
  }
  lastRun = n;
  if (nonFinite) check += std::numeric_limits<double>::quiet_NaN();
  truepeak::fourTimesRun(window[0], window[1], n, peaks[0], peaks[1]);
  peakIndex = 0;
}

void MeterFrontEnd::end(const Block& block) {
  index_ = block.index;
  if (block.lastRun > 0) {
    // The rings from their start again: the 64 newest samples, twice.
    for (int c = 0; c < 2; ++c) {
      const double* newest = window_[c] + block.lastRun - 1;
      std::memcpy(rings_[c], newest, kRing * sizeof(double));
      std::memcpy(rings_[c] + kRing, newest, kRing * sizeof(double));
    }
    index_ = 0;
  }
  if (block.check == 0.0) return;
  // A non-finite sample would otherwise poison 64 samples of output.
  for (auto& ring : rings_) {
    for (double& s : ring) {
      if (!std::isfinite(s)) s = 0.0;
    }
  }
}
