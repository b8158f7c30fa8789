// All the editor sees of the effect: parameters and their texts, the
// engine of each meter for its readouts, the strip label, the timing of
// the last audio block and the host's output latency. The effect
// implements it; GUI tests give the views a small fake instead.
#pragma once

#include <cstdint>

#include "base/MeterType.h"

class MeterEngine;

class EditorModel {
 public:
  virtual float getParameter(int32_t index) = 0;
  // Plain: the panels' own tags and the engine settings.
  virtual void setParameter(int32_t index, float value) = 0;
  // Also tells the host, for the parameters it automates.
  virtual void setParameterAutomated(int32_t index, float value) = 0;
  virtual void getParameterDisplay(int32_t index, char* text) = 0;

  // Null when that engine could not be made.
  virtual MeterEngine* engine(MeterType type) const = 0;

  virtual const char* stripLabel() const = 0;
  virtual void setStripLabel(const char* text) = 0;

  // Seconds on the platform's tick count (platform/MonotonicClock.h).
  virtual double lastBlockTime() const = 0;
  virtual double lastBlockDuration() const = 0;
  virtual double outputLatencySeconds() const = 0;

 protected:
  virtual ~EditorModel() = default;
};
