#include "meters/MeterFrontEnd.h"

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
  for (int c = 0; c < 2; ++c) {
    b.window[c] = window_[c];
    b.peaks[c] = peaks_[c];
  }
  return b;
}

void MeterFrontEnd::Block::interpolate(const float* inLeft, const float* inRight, int n) {
  const float* in[2] = {inLeft, inRight};
  uint32_t nonFinite = 0;
  for (int c = 0; c < 2; ++c) {
    double* w = window[c];
    std::memcpy(w, rings[c] + index + 1, (kRing - 1) * sizeof(double));
    for (int j = 0; j < n; ++j) {
      w[kRing - 1 + j] = in[c][j];
      uint32_t bits;
      std::memcpy(&bits, &in[c][j], sizeof(bits));
      nonFinite |= (bits & 0x7f800000u) == 0x7f800000u ? 1u : 0u;
    }
    for (int j = n; j < kRun + truepeak::kRunSlack; ++j) w[kRing - 1 + j] = 0.0;
    // The ring from its start again: the 64 newest samples, twice.
    std::memcpy(rings[c], w + n - 1, kRing * sizeof(double));
    std::memcpy(rings[c] + kRing, w + n - 1, kRing * sizeof(double));
  }
  index = 0;
  if (nonFinite != 0) check += std::numeric_limits<double>::quiet_NaN();
  truepeak::fourTimesRun(window[0], window[1], n, peaks[0], peaks[1]);
  peakIndex = 0;
}

void MeterFrontEnd::end(const Block& block) {
  index_ = block.index;
  if (block.check == 0.0) return;
  // A non-finite sample would otherwise poison 64 samples of output.
  for (auto& ring : rings_) {
    for (double& s : ring) {
      if (!std::isfinite(s)) s = 0.0;
    }
  }
}
