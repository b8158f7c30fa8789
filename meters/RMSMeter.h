// The RMS meter engine: per channel a quasi-peak level with its hold (as
// the PPM's) and a running mean square, with finer over thresholds.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "base/Relaxed.h"
#include "meters/MeterEngine.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/OverLagHistory.h"

class RMSMeter : public MeterEngine {
 public:
  static constexpr int32_t kFirstParam = params::kRmsFirst;
  static constexpr int32_t kLastParam = params::kRmsLast;

  explicit RMSMeter(MeterOwner* owner);
  ~RMSMeter() override;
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

  double readValue(double fraction, Readout what, int channel) override;
  double readShownHold(double fraction, int channel) override;
  double queryOver(int channel) override { return history_.queryOver(channel); }

  RMSMeter(const RMSMeter&) = delete;
  RMSMeter& operator=(const RMSMeter&) = delete;

 private:
  // Tests read the internal state through it.
  friend struct EngineProbe;

  template <bool kStereo>
  void run(float** channels, int32_t frames);
  void recomputeRateDependent();
  void clearReadouts();

  MeterSettings settings_;
  MeterFrontEnd frontEnd_;
  // History arrays: level, hold, mean square, then the over LEDs.
  OverLagHistory history_;
  Relaxed<float> sampleRate_{44100.0f};
  Relaxed<float> holdValue_{0.0f};
  Relaxed<int> holdMode_{0};

  Relaxed<double> attackMs_{0.0};
  Relaxed<double> attackCoefficient_{1.0};
  Relaxed<double> rmsMs_{1000.0};
  Relaxed<float> rmsCoefficient_{1.0f};
  Relaxed<double> holdTimeMs_{1000.0};
  Relaxed<double> holdLength_{44100.0};
  Relaxed<double> returnMs_{1000.0};
  Relaxed<double> returnCoefficient_{0.0};
  Relaxed<int> overStep_{6};
  Relaxed<int> ledReference_{1};

  Relaxed<double> level_[2] = {0.0, 0.0};
  Relaxed<double> previousLevel_[2] = {0.0, 0.0};
  Relaxed<double> hold_[2] = {0.0, 0.0};
  Relaxed<double> previousHold_[2] = {0.0, 0.0};
  Relaxed<double> meanSquare_[2] = {0.0, 0.0};
  Relaxed<double> previousMeanSquare_[2] = {0.0, 0.0};
  int holdCounter_[2] = {0, 0};
};
