// The VU meter engine: a simulated moving-coil needle per channel, a hold
// on the needle and an over detector on the samples.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "base/Relaxed.h"
#include "meters/MeterEngine.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/NeedleBank.h"
#include "meters/OverLagHistory.h"

class VUmeter : public MeterEngine {
 public:
  static constexpr int32_t kFirstParam = params::kVuFirst;
  static constexpr int32_t kLastParam = params::kVuLast;
  static constexpr double kRest = -0.05;
  // The VU reads a needle where the others read a level.
  static constexpr Readout kNeedle = kLevel;

  explicit VUmeter(MeterOwner* owner);
  ~VUmeter() override;
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void getParameterDisplay(int32_t index, char* text) override;

  void setSampleRate(float rate) { sampleRate_.store(rate); }
  void resetForSampleRate();
  void prepare(float rate) override {
    setSampleRate(rate);
    resetForSampleRate();
  }
  void suspend() override;
  void measure(float** channels, int32_t frames, bool stereo) override {
    stereo ? measureStereo(channels, frames) : measureMono(channels, frames);
  }
  void measureStereo(float** channels, int32_t frames);
  void measureMono(float** channels, int32_t frames);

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

  VUmeter(const VUmeter&) = delete;
  VUmeter& operator=(const VUmeter&) = delete;

 private:
  // Tests read the internal state through it.
  friend struct EngineProbe;

  template <bool kStereo>
  void run(float** channels, int32_t frames);
  void retune();
  void clearReadouts();

  MeterSettings settings_;
  MeterFrontEnd frontEnd_;
  // History arrays: needle, hold, then the over LEDs.
  OverLagHistory history_;
  NeedleBank banks_[2];
  Relaxed<float> sampleRate_{44100.0f};
  Relaxed<float> holdValue_{0.0f};
  Relaxed<int> holdMode_{0};

  Relaxed<double> integrationMs_{350.1};
  Relaxed<double> holdTimeMs_{1000.0};
  Relaxed<float> holdLength_{44100.0f};
  Relaxed<double> holdDecay_{0.0};
  Relaxed<double> needleFrequency_{2.0};
  Relaxed<double> overReference_{1.0};

  Relaxed<double> needle_[2] = {kRest, kRest};
  Relaxed<double> previousNeedle_[2] = {kRest, kRest};
  Relaxed<double> hold_[2] = {kRest, kRest};
  Relaxed<double> previousHold_[2] = {kRest, kRest};
  int holdCounter_[2] = {0, 0};
};
