#include "meters/NeedleBank.h"

#include <cmath>
#include <cstdint>

NeedleBank::NeedleBank() {
  for (double& d : offsets_) d = 1e-12;
}

void NeedleBank::setRate(double rate) {
  for (NeedleSection& s : sections_) s.setRate(rate);
}

void NeedleBank::tune(double hz, double qRest, double qFull) {
  qRest_ = qRest;
  qFull_ = qFull;
  for (NeedleSection& s : sections_) s.setFrequency(hz);
  for (int i = 0; i < kSections; ++i) sections_[i].setQ(qRest - i * (qRest - qFull) / 15.0);
}

void NeedleBank::clear() {
  x1_ = x2_ = y1_ = y2_ = e1_ = e2_ = 0.0;
  index_ = 0;
  for (double& d : offsets_) d = 1e-12;
}

namespace {

inline double lane(__m128d v, int c) { return _mm_cvtsd_f64(c == 0 ? v : _mm_unpackhi_pd(v, v)); }

}  // namespace

NeedleBank::Pair::Pair(NeedleBank& left, NeedleBank& right)
    : banks{&left, &right},
      x1(_mm_set_pd(right.x1_, left.x1_)),
      x2(_mm_set_pd(right.x2_, left.x2_)),
      y1(_mm_set_pd(right.y1_, left.y1_)),
      y2(_mm_set_pd(right.y2_, left.y2_)),
      e1(_mm_set_pd(right.e1_, left.e1_)),
      e2(_mm_set_pd(right.e2_, left.e2_)),
      b0(_mm_setzero_pd()),
      b1(_mm_setzero_pd()),
      b2(_mm_setzero_pd()),
      a1(_mm_setzero_pd()),
      a2(_mm_setzero_pd()),
      d(_mm_setzero_pd()),
      // No section yet: both channels' are fetched below.
      index(_mm_set1_epi32(-1)) {
  change(_mm_set_epi32(right.index_, right.index_, left.index_, left.index_));
}

void NeedleBank::Pair::change(__m128i next) {
  alignas(16) double c[5][2];
  alignas(16) double offset[2];
  alignas(16) int32_t from[4], to[4];
  _mm_store_pd(c[0], b0);
  _mm_store_pd(c[1], b1);
  _mm_store_pd(c[2], b2);
  _mm_store_pd(c[3], a1);
  _mm_store_pd(c[4], a2);
  _mm_store_pd(offset, d);
  _mm_store_si128(reinterpret_cast<__m128i*>(from), index);
  _mm_store_si128(reinterpret_cast<__m128i*>(to), next);
  for (int ch = 0; ch < 2; ++ch) {
    const int was = from[2 * ch], now = to[2 * ch];
    if (was == now) continue;
    NeedleBank& bank = *banks[ch];
    // A section leaves with the offset it last used and comes back to it.
    if (was >= 0) bank.offsets_[was] = offset[ch];
    const NeedleSection& s = bank.sections_[now];
    c[0][ch] = s.b0.load();
    c[1][ch] = s.b1.load();
    c[2][ch] = s.b2.load();
    c[3][ch] = s.a1.load();
    c[4][ch] = s.a2.load();
    offset[ch] = bank.offsets_[now];
  }
  b0 = _mm_load_pd(c[0]);
  b1 = _mm_load_pd(c[1]);
  b2 = _mm_load_pd(c[2]);
  a1 = _mm_load_pd(c[3]);
  a2 = _mm_load_pd(c[4]);
  d = _mm_load_pd(offset);
  index = next;
}

bool NeedleBank::Pair::end(int c) const {
  NeedleBank& bank = *banks[c];
  bank.x1_ = lane(x1, c);
  bank.x2_ = lane(x2, c);
  bank.y1_ = lane(y1, c);
  bank.y2_ = lane(y2, c);
  bank.e1_ = lane(e1, c);
  bank.e2_ = lane(e2, c);
  alignas(16) int32_t i[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
  bank.index_ = i[2 * c];
  bank.offsets_[bank.index_] = lane(d, c);
  return std::isfinite(bank.x1_) && std::isfinite(bank.x2_) && std::isfinite(bank.y1_) &&
         std::isfinite(bank.y2_);
}
