// What every meter engine keeps alike: its side of the settings store, the
// front end, the over/lag history, the hold mode, and the readouts a panel
// draws with their copies from the block's start, and the block routine
// around a per-sample law. The engines keep their settings, coefficients
// and laws.
#pragma once

#include <cstdint>

#include "base/Relaxed.h"
#include "meters/MeterEngine.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/MeterTime.h"
#include "meters/OverLagHistory.h"
#include "meters/TruePeak.h"

class MeterEngineBase : public MeterEngine {
 public:
  float getParameter(int32_t index) override { return settings_.value(index); }

  void setSampleRate(float rate) { sampleRate_.store(rate); }
  virtual void resetForSampleRate() = 0;
  void prepare(float rate) override {
    setSampleRate(rate);
    resetForSampleRate();
  }
  void suspend() override;
  void measure(float** channels, int32_t frames, bool stereo) override {
    stereo ? measureStereo(channels, frames) : measureMono(channels, frames);
  }
  virtual void measureStereo(float** channels, int32_t frames) = 0;
  // Copies first; an engine whose loop can copy as it reads overrides it.
  void measureStereoCopying(float** channels, float** copies, int32_t frames) override;
  virtual void measureMono(float** channels, int32_t frames) = 0;

  void setMidSide(float v) override { frontEnd_.setMidSide(v); }
  void setHold(float v) override;
  void setLag(float v) override { history_.setLag(v); }
  int lagMs() const override { return history_.lagMs(); }
  int holdMode() const override { return holdMode_.load(); }
  int calibrationMode() const override { return settings_.mode(); }

  void resetOvers() override { history_.resetOvers(); }
  void applyCalibrationMode(float v) override { settings_.applyCalibrationMode(v); }
  void syncSettings() override { settings_.syncSettings(); }
  void writeGlobalDefaults() override { settings_.writeGlobalDefaults(); }

  // Readout for drawing: interpolated between previous and current, or the
  // lag history's entry when the lag is on.
  double readValue(double fraction, Readout what, int channel) override;
  double readShownHold(double fraction, int channel) override;
  double queryOver(int channel) override { return history_.queryOver(channel); }

  MeterEngineBase(const MeterEngineBase&) = delete;
  MeterEngineBase& operator=(const MeterEngineBase&) = delete;

 protected:
  static constexpr int kReadouts = 3;

  // historyArrays: two per readout the engine keeps (level, hold, then
  // the mean square if any); rest: where its readouts lie before any sound.
  MeterEngineBase(MeterOwner* owner, int32_t first, int32_t last, int historyArrays, double rest);

  // Last in each engine's constructor: the settings load through the
  // engine's own setParameter, which needs the engine whole.
  void start();

  // Keeps the readouts as the block starts, for the panel's interpolation,
  // even when the block has nothing to run; false then.
  template <bool kStereo>
  bool beginBlock(float** channels, int32_t frames) {
    for (int c = 0; c < 2; ++c) {
      for (int r = 0; r < readouts_; ++r) previous_[r][c].store(readout_[r][c].load());
    }
    return channels != nullptr && channels[0] != nullptr && (!kStereo || channels[1] != nullptr) &&
           frames > 0;
  }
  void clearReadouts();

  // A channel's readouts at the block's end, in Readout order.
  struct Settled {
    double value[kReadouts];
    int counter;
  };

  // The block routine around an engine's per-sample law. Law holds the
  // law's state as locals, loaded from the engine as the block starts:
  //   Law(Engine&, const MeterFrontEnd::Block&), with overScale, overThreshold
  //     and a Chunk type for the over counting;
  //   step<kStereo, kPrecise, kFused>(front, left, right, chunk): one sample;
  //   endChunk(): after each run of up to kChunk samples;
  //   passed(overs, n, over0, over1): a lag history segment's end;
  //   settle(engine, c, settled): false when a non-finite sample got in;
  //   restart(engine, c): what the law clears besides its readouts;
  //   kReadouts, and kFused when it has a fused multiply-add path;
  //   kPlainRuns when it runs the plain stereo loop a chunk at a time:
  //     runPlain<kFused>(front, left, right, n, chunk) for n <= kChunk samples,
  //     flush() before a block that runs sample by sample instead, endBlock()
  //     before settle and keep() after it.
  //   copies: as measureStereoCopying takes them, or null; only the plain
  //   stereo loop copies as it reads.
  template <class Law, bool kStereo, class Engine>
  void runBlock(Engine& engine, float** channels, int32_t frames, float** copies = nullptr) {
    if (!beginBlock<kStereo>(channels, frames)) return;
    MeterFrontEnd::Block front = frontEnd_.begin(metertime::usableRate(sampleRate_.load()));
    if (copies != nullptr && (front.precise || !Law::kPlainRuns)) {
      copy(channels, copies, frames);
      copies = nullptr;
    }
    if (front.precise) {
      if constexpr (Law::kFused && kStereo) {
        if (truepeak::activePath() >= truepeak::Path::kAvx2) {
          processFused<Law, true>(engine, channels, frames, front, copies);
          frontEnd_.end(front);
          return;
        }
      }
      processBlock<Law, kStereo, true, false>(engine, channels, frames, front, copies);
    } else if constexpr (Law::kFused && kStereo) {
      if (truepeak::activePath() >= truepeak::Path::kAvx2)
        processFused<Law, false>(engine, channels, frames, front, copies);
      else
        processBlock<Law, kStereo, false, false>(engine, channels, frames, front, copies);
    } else {
      processBlock<Law, kStereo, false, false>(engine, channels, frames, front, copies);
    }
    frontEnd_.end(front);
  }

 private:
  // The stereo loop with fused multiply-adds, where the processor has them
  // and the interpolator runs its AVX2 kernels. The law's fused step only
  // inlines into a function built for them.
  template <class Law, bool kPrecise, class Engine>
  __attribute__((target("avx2,fma"), flatten)) void processFused(Engine& engine, float** channels,
                                                                 int32_t frames,
                                                                 MeterFrontEnd::Block& front,
                                                                 float** copies) {
    processBlock<Law, true, kPrecise, true>(engine, channels, frames, front, copies);
  }
  static void copy(float** channels, float** copies, int32_t frames);

  static_assert(OverLagHistory::Block::kChunk <= MeterFrontEnd::kRun, "a chunk is one run");

  // Flattened: a law call left out of line takes the law's address, and
  // its state then lives in memory for the whole loop.
  template <class Law, bool kStereo, bool kPrecise, bool kFused, class Engine>
  __attribute__((flatten)) void processBlock(Engine& engine, float** channels, int32_t frames,
                                             MeterFrontEnd::Block& block, float** copies) {
    const float* inLeft = channels[0];
    const float* inRight = kStereo ? channels[1] : channels[0];

    // Everything the loop touches is a local, so that it stays in registers.
    MeterFrontEnd::Block front = block;
    OverLagHistory::Block overs = history_.begin();
    OverLagHistory::Block::Counter over0 = overs.counter(0), over1 = overs.counter(1);
    Law law(engine, block);
    if constexpr (Law::kPlainRuns) {
      if (!(kStereo && (!kPrecise || front.batched))) law.flush();
    }
    const double tag = overs.tag;
    typename Law::Chunk chunk;

    for (int32_t i = 0; i < frames;) {
      const int32_t start = i;
      const int32_t end = overs.segmentEnd(i, frames);
      while (i < end) {
        const int32_t stop =
            end - i > OverLagHistory::Block::kChunk ? i + OverLagHistory::Block::kChunk : end;
        chunk.start();
        if constexpr (kStereo && !kPrecise && Law::kPlainRuns) {
          if (copies != nullptr) {
            law.template runPlain<kFused>(front, inLeft + i, inRight + i, stop - i, chunk,
                                          copies[0] + i, copies[1] + i);
          } else {
            law.template runPlain<kFused>(front, inLeft + i, inRight + i, stop - i, chunk);
          }
          i = stop;
        } else if (kPrecise && kStereo && front.batched) {
          front.interpolate(inLeft + i, inRight + i, stop - i);
          if constexpr (Law::kPlainRuns) {
            law.template runPlain<kFused>(front, front.peaks[0], front.peaks[1], stop - i, chunk);
            i = stop;
          } else {
            for (; i < stop; ++i)
              law.template step<kStereo, kPrecise, kFused>(front, inLeft[i], inRight[i], chunk);
          }
        } else {
          for (; i < stop; ++i)
            law.template step<kStereo, kPrecise, kFused>(front, inLeft[i], inRight[i], chunk);
        }
        law.endChunk();
        chunk.countInto(over0, over1, law.overScale, law.overThreshold, tag);
      }
      if (overs.lagOn) law.passed(overs, end - start, over0, over1);
    }

    block = front;
    overs.keep(over0, over1);
    history_.end(overs);
    if constexpr (Law::kPlainRuns) law.endBlock();
    for (int c = 0; c < 2; ++c) {
      Settled s;
      // A non-finite sample would leave the readings stuck; start afresh.
      if (!law.settle(engine, c, s)) {
        law.restart(engine, c);
        for (double& v : s.value) v = rest_;
        s.counter = 0;
      }
      for (int r = 0; r < Law::kReadouts; ++r) readout_[r][c].store(s.value[r]);
      holdCounter_[c] = s.counter;
    }
    if constexpr (Law::kPlainRuns) law.keep();
  }

 private:
  // Tests read the internal state through it.
  friend struct EngineProbe;

  const int readouts_;
  const double rest_;

 protected:
  MeterSettings settings_;
  MeterFrontEnd frontEnd_;
  // History arrays: the readouts in order, then the over LEDs.
  OverLagHistory history_;
  Relaxed<float> sampleRate_{44100.0f};
  Relaxed<int> holdMode_{0};

  // By Readout, then channel; an engine without a mean square leaves the last unused.
  Relaxed<double> readout_[kReadouts][2];
  Relaxed<double> previous_[kReadouts][2];
  int holdCounter_[2] = {0, 0};
};
