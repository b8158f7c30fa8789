// What the three engines share after the front end: the over counters and
// latches, the panel's infinite-hold maxima, the display lag and its
// per-millisecond history, and the readout operations the panels call.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <memory>

#include "base/ParameterRanges.h"
#include "base/Relaxed.h"

class OverLagHistory {
 public:
  static constexpr int kEntries = 1001;
  static constexpr int kMaxLagMs = ranges::kMaxLagMs;
  static constexpr int kLedTicks = 30;

  // readoutArrays history arrays for the readouts (channel-major pairs:
  // quantity 0 left, quantity 0 right, ...), then the two over-LED arrays.
  explicit OverLagHistory(int readoutArrays);

  // Owner's "LagTime", in milliseconds as ranges::lagMs gives them.
  void setLag(float v);
  float lagValue() const { return lagValue_.load(); }
  int lagMs() const { return lagMs_.load(); }

  // overTag = int(v x 9 + 0.5) + 1 consecutive over samples.
  void setOverTag(float v);
  float overTagValue() const { return overTagValue_.load(); }
  double overTag() const { return overTag_.load(); }

  // Rate change: ticks per history entry, positions and arrays cleared,
  // over counters back to -1.
  void resetForSampleRate(float rate);
  void clearOverRuns();
  // Owner's command 67: latches cleared, infinite-hold maxima -1.
  void resetOvers();

  double readValue(double fraction, double current, double previous,
                   const Relaxed<double>* history);
  double queryOver(int channel);

  const Relaxed<double>* history(int array) const;
  const Relaxed<double>* ledHistory(int channel) const {
    return history(readoutArrays_ + (channel & 1));
  }
  int readoutArrays() const { return readoutArrays_; }
  int samplesPerTick() const { return samplesPerTick_.load(); }
  int historyWrite() const { return historyWrite_.load(); }
  int historyRead() const { return historyRead_.load(); }
  double overRun(int channel) const { return overRun_[channel & 1].load(); }
  bool overLatched(int channel) const { return overLatched_[channel & 1].load(); }
  // The hold a panel shows for the engine's hold h: in the infinite mode
  // the highest since the last over reset.
  double showHold(double h, bool infinite, int channel);

  // The state one block runs on. run follows the counting rule; fresh is
  // the same count as if the editor had consumed the run at block start,
  // which is what survives when it did so while the block ran.
  struct Block {
    double run[2];
    double fresh[2];
    double start[2];
    double led[2];
    double tag;
    int tick;
    int samplesPerTick;
    int write;
    bool lagOn;
    Relaxed<double>* arrays;
    int readoutArrays;

    // One channel's two counts, copied out so that the per-sample loop keeps
    // them in registers.
    struct Counter {
      double run, fresh;
      inline void count(double value, double threshold, double needed) {
        const bool over = value >= threshold;
        run = over ? run + 1.0 : (run < needed ? 0.0 : run);
        fresh = over ? fresh + 1.0 : (fresh < needed ? 0.0 : fresh);
      }
    };
    Counter counter(int c) const { return {run[c], fresh[c]}; }

    // Over counting for a run of up to kChunk samples, done after them: the
    // loop only keeps each sample's level and the largest. A run without an
    // over (the usual case) drops each count back as a non-over sample
    // would; a run with one is counted sample by sample as before. Rounding
    // keeps order, so the largest level is over exactly when one sample is.
    static constexpr int kChunk = 64;
    struct Chunk {
      double seen[2][kChunk];
      double peak0, peak1;
      int n;

      inline void start() {
        n = 0;
        peak0 = peak1 = -1.0 / 0.0;
      }
      inline void add(double left, double right) {
        seen[0][n] = left;
        seen[1][n] = right;
        ++n;
        // A NaN is never over, and never the largest.
        peak0 = left > peak0 ? left : peak0;
        peak1 = right > peak1 ? right : peak1;
      }
      void countInto(Counter& left, Counter& right, double scale, double threshold,
                     double needed) const {
        countOne(left, seen[0], peak0, scale, threshold, needed);
        countOne(right, seen[1], peak1, scale, threshold, needed);
      }
      void countOne(Counter& c, const double* levels, double peak, double scale, double threshold,
                    double needed) const {
        countRun(c, levels, 1, n, peak, scale, threshold, needed);
      }
      // levels[0], levels[stride], ...: n of them.
      static void countRun(Counter& c, const double* levels, int stride, int n, double peak,
                           double scale, double threshold, double needed) {
        if (n == 0) return;
        if (peak * scale >= threshold) {
          for (int i = 0; i < n; ++i) c.count(levels[i * stride] * scale, threshold, needed);
        } else {
          c.run = c.run < needed ? 0.0 : c.run;
          c.fresh = c.fresh < needed ? 0.0 : c.fresh;
        }
      }
    };
    // The same for a loop that keeps both channels in one vector (lane 0 left).
    struct PairChunk {
      alignas(32) double seen[2 * kChunk];  // left and right in turn
      __m128d largest;
      int n;

      inline void start() {
        n = 0;
        largest = _mm_set1_pd(-1.0 / 0.0);
      }
      inline void add(__m128d levels) {
        _mm_store_pd(&seen[2 * n], levels);
        ++n;
        // maxpd keeps its second operand when either is a NaN, as above.
        largest = _mm_max_pd(levels, largest);
      }
      void countInto(Counter& left, Counter& right, double scale, double threshold,
                     double needed) const {
        Chunk::countRun(left, seen, 2, n, _mm_cvtsd_f64(largest), scale, threshold, needed);
        Chunk::countRun(right, seen + 1, 2, n, _mm_cvtsd_f64(_mm_unpackhi_pd(largest, largest)),
                        scale, threshold, needed);
      }
    };
    void keep(const Counter& left, const Counter& right) {
      run[0] = left.run;
      fresh[0] = left.fresh;
      run[1] = right.run;
      fresh[1] = right.fresh;
    }

    // Where the run of samples from i ends: at the block's end, or with the
    // lag on at the sample that writes the next history entry.
    inline int32_t segmentEnd(int32_t i, int32_t frames) const {
      if (!lagOn) return frames;
      const int32_t left = samplesPerTick - tick;
      return left > 0 && left < frames - i ? i + left : frames;
    }
    // n samples have passed, the last with these readouts; the same as n
    // calls of tickSample when segmentEnd bounded them.
    template <int N>
    inline void passed(int32_t n, Counter& left, Counter& right, const double (&values)[N]) {
      if (!lagOn || n <= 0) return;
      keep(left, right);
      tick += n - 1;
      tickSample(values);
      left = counter(0);
      right = counter(1);
    }

    // One sample has passed while the lag is on; every samplesPerTick
    // samples the readouts (in array order) and the over LEDs are written.
    template <int N>
    inline void tickSample(const double (&values)[N]) {
      if (++tick < samplesPerTick) return;
      tick = 0;
      write = write >= kEntries - 1 ? 0 : write + 1;
      for (int i = 0; i < N; ++i) arrays[i * kEntries + write].store(values[i]);
      for (int c = 0; c < 2; ++c) {
        if (run[c] >= tag) {
          led[c] = kLedTicks;
          run[c] = 0.0;
        }
        if (fresh[c] >= tag) fresh[c] = 0.0;
        if (led[c] > 0.0) led[c] -= 1.0;
        arrays[(readoutArrays + c) * kEntries + write].store(led[c]);
      }
    }
  };

  Block begin();
  void end(const Block& block);

 private:
  int readoutArrays_;
  std::unique_ptr<Relaxed<double>[]> arrays_;
  Relaxed<float> lagValue_{0.0f};
  Relaxed<int> lagMs_{0};
  Relaxed<float> overTagValue_{0.0f};
  Relaxed<double> overTag_{1.0};
  Relaxed<int> samplesPerTick_{44};
  int tick_ = 0;
  Relaxed<int> historyWrite_{0};
  Relaxed<int> historyRead_{0};
  double overLed_[2] = {0.0, 0.0};
  Relaxed<double> overRun_[2] = {-1.0, -1.0};
  Relaxed<bool> overLatched_[2] = {false, false};
  Relaxed<double> holdMax_[2] = {-1.0, -1.0};
};
