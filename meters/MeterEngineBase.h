// What every meter engine keeps alike: its side of the settings store, the
// front end, the over/lag history, the hold mode, and the readouts a panel
// draws with their copies from the block's start. The engines keep their
// settings, coefficients and per-sample loops.
#pragma once

#include <cstdint>

#include "base/Relaxed.h"
#include "meters/MeterEngine.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/OverLagHistory.h"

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
