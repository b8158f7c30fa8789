#pragma once

#include <cstdint>
#include <cstring>

// One IIR section of the HP/LP filter unit, run in double precision.
// Not thread-safe on its own: the owner serialises design and processing.
class BiquadSection {
 public:
  enum Type : int32_t {
    kNone = 0,
    kHighPass2 = 1,
    kLowPass2 = 8,
    kLowPass1 = 9,
  };

  BiquadSection();

  // A rate outside 20000..400000 Hz is taken as 44100.
  void setSampleRate(double rate);
  // Frequency is limited to 0.001 Hz .. the section's rate.
  void configure(int32_t type, double frequency, double q);
  void setActive(bool active);

  void clearState();
  // In place. A state left non-finite is cleared at the end of the call, so
  // callers keep calls short (one chunk) to bound how long a NaN lasts.
  void process(float* samples, int32_t m);

  // y as a buffer sample, with anything below the smallest normal float
  // made zero: denormals would slow every float stage downstream. Branch-free
  // so that per-sample loops stay free of data-dependent jumps.
  static float toSample(double y) {
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    // 2^-126 has an all-zero low word, so the high word alone decides.
    const std::uint32_t high = static_cast<std::uint32_t>(bits >> 32) & 0x7fffffffu;
    bits &= 0u - static_cast<std::uint64_t>(high >= 0x38100000u);
    std::memcpy(&y, &bits, sizeof y);
    return static_cast<float>(y);
  }

  double getSampleRate() const { return sampleRate; }
  int32_t getType() const { return type; }
  double getFrequency() const { return frequency; }
  double getQ() const { return q; }
  bool isActive() const { return active; }

 private:
  void design();
  double limitFrequency(double f) const;

  double sampleRate;
  int32_t type;
  double frequency;
  double q;
  bool active;

  double b0, b1, b2, a1, a2;
  double x1, x2, y1, y2;
};
