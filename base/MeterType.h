// Which meter the effect measures with and the editor shows. The numbers
// are the "Meter" parameter's choices int(v x 2 + 0.5) and are saved in
// chunks and the settings store: they never change.
#pragma once

#include <cstdint>

enum class MeterType : int32_t { kVU = 0, kRMS = 1, kPPM = 2 };

constexpr int kMeterTypeCount = 3;

// Every meter, in the order of their numbers.
constexpr MeterType kMeterTypes[kMeterTypeCount] = {MeterType::kVU, MeterType::kRMS,
                                                    MeterType::kPPM};

// Any int, as read from a parameter or a stored value: out-of-range
// numbers are no meter at all.
constexpr bool isMeterType(int32_t n) { return n >= 0 && n < kMeterTypeCount; }

constexpr MeterType meterTypeFromValue(float v) {
  return static_cast<MeterType>(static_cast<int32_t>(v * 2.0f + 0.5f));
}

// The meter a "Meter" value names, VU for a value that names none.
constexpr MeterType shownMeterType(float v) {
  const MeterType m = meterTypeFromValue(v);
  return isMeterType(static_cast<int32_t>(m)) ? m : MeterType::kVU;
}

// The meter `steps` away in the selector's ring VU, RMS, PPM (negative: back).
constexpr MeterType stepMeterType(MeterType m, int steps) {
  const int n = (static_cast<int>(m) + steps % kMeterTypeCount + kMeterTypeCount) % kMeterTypeCount;
  return kMeterTypes[n];
}

// The "Meter" value that names a meter.
constexpr float meterTypeValue(MeterType m) { return static_cast<float>(m) / 2.0f; }
