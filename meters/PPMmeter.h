// The peak programme meter engine: a quasi-peak level with fast attack and
// slow logarithmic return, a hold on it and an over detector.
#pragma once

#include <cstdint>

#include "meters/MeterFrontEnd.h"
#include "meters/MeterOwner.h"
#include "meters/MeterSettings.h"
#include "meters/OverLagHistory.h"
#include "base/Relaxed.h"

class PPMmeter {
 public:
  static constexpr int32_t kFirstParam = 93;
  static constexpr int32_t kLastParam = 100;
  // History arrays, in order; the over LEDs follow.
  enum Readout { kLevel = 0, kHold = 1 };

  explicit PPMmeter(MeterOwner* owner);
  virtual ~PPMmeter();
  virtual void setParameter(int32_t index, float value);
  virtual float getParameter(int32_t index);
  virtual void getParameterDisplay(int32_t index, char* text);

  void setSampleRate(float rate) { sampleRate_.store(rate); }
  float sampleRate() const { return sampleRate_.load(); }
  void resetForSampleRate();
  void suspend();
  void measureStereo(float** channels, int32_t frames);
  void measureMono(float** channels, int32_t frames);

  void setMidSide(float v) { frontEnd_.setMidSide(v); }
  void setHold(float v);
  void setLag(float v) { history_.setLag(v); }
  int lagMs() const { return history_.lagMs(); }
  int midSide() const { return frontEnd_.midSide(); }
  int holdMode() const { return holdMode_.load(); }
  float midSideValue() const { return frontEnd_.midSideValue(); }
  float holdValue() const { return holdValue_.load(); }
  float lagValue() const { return history_.lagValue(); }
  int calibrationMode() const { return settings_.mode(); }

  void resetOvers() { history_.resetOvers(); }
  void applyCalibrationMode(float v) { settings_.applyCalibrationMode(v); }
  void syncSettings() { settings_.syncSettings(); }
  void writeGlobalDefaults() { settings_.writeGlobalDefaults(); }

  double readValue(double fraction, double current, double previous, const Relaxed<double>* history) {
    return history_.readValue(fraction, current, previous, history);
  }
  double readValue(double fraction, Readout what, int channel);
  double queryOver(int channel) { return history_.queryOver(channel); }

  double level(int ch) const { return level_[ch & 1].load(); }
  double previousLevel(int ch) const { return previousLevel_[ch & 1].load(); }
  double hold(int ch) const { return hold_[ch & 1].load(); }
  double previousHold(int ch) const { return previousHold_[ch & 1].load(); }
  const Relaxed<double>* levelHistory(int ch) const { return history_.history(kLevel * 2 + (ch & 1)); }
  const Relaxed<double>* holdHistory(int ch) const { return history_.history(kHold * 2 + (ch & 1)); }
  const Relaxed<double>* overLedHistory(int ch) const { return history_.ledHistory(ch); }

  double overRun(int ch) const { return history_.overRun(ch); }
  bool overLatched(int ch) const { return history_.overLatched(ch); }
  double holdMax(int ch) const { return history_.holdMax(ch); }
  void setHoldMax(int ch, double v) { history_.setHoldMax(ch, v); }
  double shownHold(int ch) const { return history_.shownHold(ch); }
  void setShownHold(int ch, double v) { history_.setShownHold(ch, v); }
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
  double overReferenceLevel() const { return overReference_.load(); }
  int precise() const { return frontEnd_.precise(); }
  int midSideType() const { return frontEnd_.midSideType(); }

  PPMmeter(const PPMmeter&) = delete;
  PPMmeter& operator=(const PPMmeter&) = delete;

 private:
  template <bool kStereo>
  void measure(float** channels, int32_t frames);
  void recomputeRateDependent();
  void clearReadouts();

  MeterSettings settings_;
  MeterFrontEnd frontEnd_;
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
