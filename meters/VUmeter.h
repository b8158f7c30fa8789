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
  int midSide() const { return frontEnd_.midSide(); }
  int holdMode() const override { return holdMode_.load(); }
  int calibrationMode() const override { return settings_.mode(); }

  void resetOvers() override { history_.resetOvers(); }
  void applyCalibrationMode(float v) override { settings_.applyCalibrationMode(v); }
  void syncSettings() override { settings_.syncSettings(); }
  void writeGlobalDefaults() override { settings_.writeGlobalDefaults(); }

  // Readout for drawing: interpolated between previous and current, or the
  // lag history's entry when the lag is on.
  double readValue(double fraction, double current, double previous, const Relaxed<double>* history) {
    return history_.readValue(fraction, current, previous, history);
  }
  double readValue(double fraction, Readout what, int channel) override;
  double readShownHold(double fraction, int channel) override;
  double queryOver(int channel) override { return history_.queryOver(channel); }

  double needle(int ch) const { return needle_[ch & 1].load(); }
  double previousNeedle(int ch) const { return previousNeedle_[ch & 1].load(); }
  double hold(int ch) const { return hold_[ch & 1].load(); }
  double previousHold(int ch) const { return previousHold_[ch & 1].load(); }
  const Relaxed<double>* needleHistory(int ch) const { return history_.history(kNeedle * 2 + (ch & 1)); }
  const Relaxed<double>* overLedHistory(int ch) const { return history_.ledHistory(ch); }

  double overRun(int ch) const { return history_.overRun(ch); }
  bool overLatched(int ch) const { return history_.overLatched(ch); }
  double overTag() const { return history_.overTag(); }
  int samplesPerTick() const { return history_.samplesPerTick(); }
  int historyWrite() const { return history_.historyWrite(); }
  int historyRead() const { return history_.historyRead(); }

  // Derived values, for the panel and for tests.
  double referenceGain() const { return frontEnd_.referenceGain(); }
  double integrationMs() const { return integrationMs_.load(); }
  double holdTimeMs() const { return holdTimeMs_.load(); }
  float holdLength() const { return holdLength_.load(); }
  double needleFrequency() const { return needleFrequency_.load(); }
  const NeedleBank& needleBank(int ch) const { return banks_[ch & 1]; }

  VUmeter(const VUmeter&) = delete;
  VUmeter& operator=(const VUmeter&) = delete;

 private:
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
