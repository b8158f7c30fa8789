// One engine's side of the settings store: the last value given to each of
// its parameters, its calibration mode, its Instance copy, and the pushes
// through the owner that mode switches and synchronisation make.
#pragma once

#include <cstdint>

#include "base/Relaxed.h"
#include "meters/MeterOwner.h"

class MeterSettings {
 public:
  static constexpr int kMaxParams = 10;

  MeterSettings(MeterOwner* owner, int32_t first, int32_t last);

  bool owns(int32_t index) const { return index >= first_ && index <= last_; }
  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  int mode() const { return mode_.load(); }

  // Last value received by the engine's setParameter (0.0 outside the range).
  float value(int32_t index) const;
  void setValue(int32_t index, float v);

  // Records a value into the place of the current mode.
  void record(int32_t index, float v);
  // Entry of the given mode's place (0.0 outside the range or mode).
  float fetch(int32_t index, int mode) const;

  // Construction: takes the process-wide mode; initialValue says what the
  // engine's own setParameter is given; finishInitialLoad marks the
  // Instance copy ready in Instance mode.
  void beginInitialLoad();
  float initialValue(int32_t index) const;
  void finishInitialLoad();

  void applyCalibrationMode(float v);
  void syncSettings();
  void writeGlobalDefaults() const;

 private:
  void push(int32_t index, float v);

  MeterOwner* owner_;
  int32_t first_;
  int32_t last_;
  Relaxed<int> mode_{1};
  Relaxed<bool> instanceCopyReady_{false};
  Relaxed<float> values_[kMaxParams];
  Relaxed<float> instance_[kMaxParams];
};
