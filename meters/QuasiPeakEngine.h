// What the PPM and the RMS meter keep alike: the attack, hold and return
// times of the quasi-peak level, with their coefficients at the current rate.
#pragma once

#include <cstdint>

#include "base/Relaxed.h"
#include "meters/MeterEngineBase.h"
#include "meters/MeterOwner.h"
#include "meters/QuasiPeakHold.h"
#include "meters/QuasiPeakLaw.h"

class QuasiPeakEngine : public MeterEngineBase {
 public:
  void suspend() override {
    MeterEngineBase::suspend();
    carry_.clear();
  }

 protected:
  enum class Time { kAttack, kHold, kReturn };

  QuasiPeakEngine(MeterOwner* owner, int32_t first, int32_t last, int historyArrays)
      : MeterEngineBase(owner, first, last, historyArrays, 0.0) {}

  // v: the parameter's value, taken on the time grid.
  void setTime(Time which, float v);
  void formatTime(Time which, char* text) const;
  void recomputeTimes();
  quasipeak::Coefficients coefficients() const {
    return {attackCoefficient_.load(), returnCoefficient_.load(), holdLength_.load()};
  }
  // The stereo loop's group in progress; cleared with the readouts.
  quasipeak::Carry carry_;
  // The group laws as the last block made them; the audio thread's own.
  quasipeak::GroupLaws groupLaws_;

 private:
  // Tests read the internal state through it.
  friend struct EngineProbe;

  Relaxed<double> attackMs_{0.0};
  Relaxed<double> attackCoefficient_{1.0};
  Relaxed<double> holdTimeMs_{1000.0};
  Relaxed<double> holdLength_{44100.0};
  Relaxed<double> returnMs_{1000.0};
  Relaxed<double> returnCoefficient_{0.0};
};
