// The RMS meter engine: per channel a quasi-peak level with its hold (as
// the PPM's) and a running mean square, with finer over thresholds.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "base/Relaxed.h"
#include "meters/MeterOwner.h"
#include "meters/QuasiPeakEngine.h"

class RMSMeter final : public QuasiPeakEngine {
 public:
  static constexpr int32_t kFirstParam = params::kRmsFirst;
  static constexpr int32_t kLastParam = params::kRmsLast;

  explicit RMSMeter(MeterOwner* owner);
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

  Relaxed<double> rmsMs_{1000.0};
  Relaxed<float> rmsCoefficient_{1.0f};
  Relaxed<int> overStep_{6};
  Relaxed<int> ledReference_{1};
};
