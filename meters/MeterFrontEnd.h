// The per-sample front end every engine runs first: precise mode, the
// mid/side matrix and rectification against the reference level.
#pragma once

#include <emmintrin.h>

#include <cmath>

#include "base/Relaxed.h"
#include "meters/TruePeak.h"

class MeterFrontEnd {
 public:
  static constexpr int kRing = truepeak::kTaps;
  // The longest run of samples interpolate() takes.
  static constexpr int kRun = 64;

  MeterFrontEnd();

  // Precise mode: int(v + 0.5); every change empties both rings.
  void setPrecise(float v);
  float preciseValue() const { return preciseValue_.load(); }
  int precise() const { return precise_.load(); }

  // Owner's "LR/MS": int(v + 0.5).
  void setMidSide(float v);
  float midSideValue() const { return midSideValue_.load(); }
  int midSide() const { return midSide_.load(); }

  // Scaling of the mid signal: type int(v x 2 + 0.5) -> 1.0, 0.708, 0.5.
  void setMidSideType(float v);
  float midSideTypeValue() const { return midSideTypeValue_.load(); }
  int midSideType() const { return midSideType_.load(); }

  void setReferenceGain(double gain);
  double referenceGain() const { return referenceGain_.load(); }
  double inverseReferenceGain() const { return inverseReferenceGain_.load(); }

  // The state one block runs on, copied out and written back whole.
  struct Block {
    double* rings[2];
    int index;
    truepeak::Oversampling oversampling;
    bool precise;
    bool midSide;
    double midScale;
    double inverseReference;
    double check;  // becomes NaN once a non-finite sample entered a ring
    // Stereo four-times precise mode: a run's points are worked out
    // together by interpolate(), and step() takes them in turn.
    bool batched;
    int peakIndex;
    // The last run's length: its window holds the newest samples, and the
    // rings catch up when the block ends. 0 before the first run.
    int lastRun;
    double* window[2];
    double* peaks[2];

    // The rings take up to kRun samples of each channel at once, and their
    // points are ready for the next n stereo steps.
    void interpolate(const float* inLeft, const float* inRight, int n);

    // a: |sample| after precise mode and mid/side; x: a relative to the
    // reference level.
    // kPrecise is the block's precise flag, made a constant so that the
    // plain loop carries none of the interpolator's registers.
    template <bool kStereo, bool kPrecise>
    inline void step(float inLeft, float inRight, double a[2], double x[2]) {
      double l = inLeft;
      double r = kStereo ? static_cast<double>(inRight) : l;
      if (kPrecise && kStereo && batched) {
        l = peaks[0][peakIndex];
        r = peaks[1][peakIndex];
        ++peakIndex;
      } else if (kPrecise) {
        rings[0][index] = l;
        rings[0][index + kRing] = l;
        rings[1][index] = r;
        rings[1][index + kRing] = r;
        check += l * 0.0 + r * 0.0;
        index = (index + 1) & (kRing - 1);
        if (kStereo) {
          truepeak::truePeakStereo(rings[0] + index, rings[1] + index, oversampling, l, r);
        } else {
          l = truepeak::truePeakMono(rings[0] + index, oversampling);
          r = l;
        }
      }
      if (midSide) {
        const double m = kStereo ? (l + r) * midScale : (l + l) * midScale;
        const double s = kStereo ? l - r : 0.0;
        l = m;
        r = s;
      }
      a[0] = std::fabs(l);
      a[1] = std::fabs(r);
      x[0] = a[0] * inverseReference;
      x[1] = a[1] * inverseReference;
    }

    // step's a for both channels in one vector (lane 0 left), rounded as
    // step rounds it; the plain stereo loop runs without leaving vectors.
    template <bool kStereo, bool kPrecise>
    inline __m128d stepPair(float inLeft, float inRight) {
      if (kPrecise || !kStereo) {
        double a[2];
        double x[2];
        step<kStereo, kPrecise>(inLeft, inRight, a, x);
        return _mm_set_pd(a[1], a[0]);
      }
      return midSide ? rectifyPair<true>(inLeft, inRight) : rectifyPair<false>(inLeft, inRight);
    }

    // The same for the plain stereo loop, with the mid/side choice made
    // once for a run of samples.
    template <bool kMidSide>
    inline __m128d rectifyPair(float inLeft, float inRight) const {
      return rectifyPair<kMidSide>(
          _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(inLeft), _mm_set_ss(inRight))));
    }
    // Or of two precise mode's points.
    template <bool kMidSide>
    inline __m128d rectifyPair(double inLeft, double inRight) const {
      return rectifyPair<kMidSide>(_mm_set_pd(inRight, inLeft));
    }
    template <bool kMidSide>
    inline __m128d rectifyPair(__m128d v) const {
      if (kMidSide) {
        // l + r and l + (-r), then the mid times its scale and the side times 1.
        const __m128d sum = _mm_add_pd(_mm_unpacklo_pd(v, v),
                                       _mm_mul_pd(_mm_unpackhi_pd(v, v), _mm_set_pd(-1.0, 1.0)));
        v = _mm_mul_pd(sum, _mm_set_pd(1.0, midScale));
      }
      return _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    }
  };

  Block begin(float rate);
  void end(const Block& block);

 private:
  // Each ring is written twice, 64 apart, so that the 64 samples from the
  // oldest on are always contiguous.
  double rings_[2][2 * kRing];
  // A run's windows: the ring's 63 newest samples, then the run's.
  double window_[2][kRing - 1 + kRun + truepeak::kRunSlack];
  double peaks_[2][kRun];
  int index_ = 0;
  Relaxed<bool> clearRequested_{false};
  Relaxed<float> preciseValue_{0.0f};
  Relaxed<int> precise_{0};
  Relaxed<float> midSideValue_{0.0f};
  Relaxed<int> midSide_{0};
  Relaxed<float> midSideTypeValue_{0.0f};
  Relaxed<int> midSideType_{0};
  Relaxed<double> midScale_{1.0};
  Relaxed<double> referenceGain_{1.0};
  Relaxed<double> inverseReferenceGain_{1.0};
};
