// What the effect, the panels and the metering tool ask of any meter
// engine. Each engine keeps its per-sample loop to itself; callers pay one
// virtual call per block.
#pragma once

#include <cstdint>

class MeterEngine {
 public:
  // The readouts a panel draws. An engine without a mean square reads 0.
  enum Readout { kLevel = 0, kHold = 1, kMeanSquare = 2 };

  virtual ~MeterEngine() = default;

  // The engine's own settings, by their index in the effect's space.
  virtual void setParameter(int32_t index, float value) = 0;
  virtual float getParameter(int32_t index) = 0;
  virtual void getParameterDisplay(int32_t index, char* text) = 0;

  // Takes the rate and starts afresh at it.
  virtual void prepare(float rate) = 0;
  virtual void suspend() = 0;
  // Mono reads channels[0] only.
  virtual void measure(float** channels, int32_t frames, bool stereo) = 0;
  // A stereo measure that also copies the samples into copies[0] and
  // copies[1] as it reads them: the effect's pass-through in the same pass.
  // Each copy is its own channel's buffer or lies apart from both channels
  // and from the other copy.
  virtual void measureStereoCopying(float** channels, float** copies, int32_t frames) = 0;

  virtual double readValue(double fraction, Readout what, int channel) = 0;
  // The hold as a panel shows it, the infinite hold applied.
  virtual double readShownHold(double fraction, int channel) = 0;
  // 1 over now, 0 over earlier, -1 never.
  virtual double queryOver(int channel) = 0;
  virtual void resetOvers() = 0;

  // The effect's own parameters each engine follows.
  virtual void setMidSide(float v) = 0;
  virtual void setHold(float v) = 0;
  virtual void setLag(float v) = 0;
  virtual int lagMs() const = 0;
  virtual int holdMode() const = 0;

  virtual int calibrationMode() const = 0;
  virtual void applyCalibrationMode(float v) = 0;
  virtual void syncSettings() = 0;
  virtual void writeGlobalDefaults() = 0;

 protected:
  MeterEngine() = default;
  MeterEngine(const MeterEngine&) = default;
  MeterEngine& operator=(const MeterEngine&) = default;
};
