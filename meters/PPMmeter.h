// The peak programme meter engine: a quasi-peak level with fast attack and
// slow logarithmic return, a hold on it and an over detector.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "base/Relaxed.h"
#include "meters/MeterOwner.h"
#include "meters/QuasiPeakEngine.h"

class PPMmeter final : public QuasiPeakEngine {
 public:
  static constexpr int32_t kFirstParam = params::kPpmFirst;
  static constexpr int32_t kLastParam = params::kPpmLast;

  explicit PPMmeter(MeterOwner* owner);
  void setParameter(int32_t index, float value) override;
  void getParameterDisplay(int32_t index, char* text) override;

  void resetForSampleRate() override;
  void measureStereo(float** channels, int32_t frames) override;
  void measureStereoCopying(float** channels, float** copies, int32_t frames) override;
  void measureMono(float** channels, int32_t frames) override;

 private:
  // Tests read the internal state through it.
  friend struct EngineProbe;

  struct Law;

  Relaxed<double> overReference_{1.0};
};
