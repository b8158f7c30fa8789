// The peak programme meter engine: a quasi-peak level with fast attack and
// slow logarithmic return, a hold on it and an over detector.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "base/Relaxed.h"
#include "meters/MeterEngine.h"
#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/OverLagHistory.h"

class PPMmeter : public MeterEngine {
 public:
  static constexpr int32_t kFirstParam = params::kPpmFirst;
  static constexpr int32_t kLastParam = params::kPpmLast;

  explicit PPMmeter(MeterOwner* owner);
  ~PPMmeter() override;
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
  int midSide() const { return frontEnd_.midSide(); }
  int holdMode() const override { return holdMode_.load(); }
  int calibrationMode() const override { return settings_.mode(); }

  void resetOvers() override { history_.resetOvers(); }
  void applyCalibrationMode(float v) override { settings_.applyCalibrationMode(v); }
  void syncSettings() override { settings_.syncSettings(); }
  void writeGlobalDefaults() override { settings_.writeGlobalDefaults(); }

  double readValue(double fraction, double current, double previous, const Relaxed<double>* history) {
    return history_.readValue(fraction, current, previous, history);
  }
  double readValue(double fraction, Readout what, int channel) override;
  double readShownHold(double fraction, int channel) override;
  double queryOver(int channel) override { return history_.queryOver(channel); }

  double level(int ch) const { return level_[ch & 1].load(); }
  double previousLevel(int ch) const { return previousLevel_[ch & 1].load(); }
  double hold(int ch) const { return hold_[ch & 1].load(); }
  double previousHold(int ch) const { return previousHold_[ch & 1].load(); }
  const Relaxed<double>* levelHistory(int ch) const { return history_.history(kLevel * 2 + (ch & 1)); }
  const Relaxed<double>* overLedHistory(int ch) const { return history_.ledHistory(ch); }

  double overRun(int ch) const { return history_.overRun(ch); }
  bool overLatched(int ch) const { return history_.overLatched(ch); }
  double overTag() const { return history_.overTag(); }
  int samplesPerTick() const { return history_.samplesPerTick(); }
  int historyWrite() const { return history_.historyWrite(); }
  int historyRead() const { return history_.historyRead(); }

  double referenceGain() const { return frontEnd_.referenceGain(); }
  double attackMs() const { return attackMs_.load(); }
  double attackCoefficient() const { return attackCoefficient_.load(); }
  double holdTimeMs() const { return holdTimeMs_.load(); }
  double holdLength() const { return holdLength_.load(); }
  double returnMs() const { return returnMs_.load(); }
  double returnCoefficient() const { return returnCoefficient_.load(); }

  PPMmeter(const PPMmeter&) = delete;
  PPMmeter& operator=(const PPMmeter&) = delete;

 private:
  template <bool kStereo>
  void run(float** channels, int32_t frames);
  void recomputeRateDependent();
  void clearReadouts();

  MeterSettings settings_;
  MeterFrontEnd frontEnd_;
  // History arrays: level, hold, then the over LEDs.
  OverLagHistory history_;
  Relaxed<float> sampleRate_{44100.0f};
  Relaxed<float> holdValue_{0.0f};
  Relaxed<int> holdMode_{0};

  Relaxed<double> attackMs_{0.0};
  Relaxed<double> attackCoefficient_{1.0};
  Relaxed<double> holdTimeMs_{1000.0};
  Relaxed<double> holdLength_{44100.0};
  Relaxed<double> returnMs_{1000.0};
  Relaxed<double> returnCoefficient_{0.0};
  Relaxed<double> overReference_{1.0};

  Relaxed<double> level_[2] = {0.0, 0.0};
  Relaxed<double> previousLevel_[2] = {0.0, 0.0};
  Relaxed<double> hold_[2] = {0.0, 0.0};
  Relaxed<double> previousHold_[2] = {0.0, 0.0};
  int holdCounter_[2] = {0, 0};
};
