// Milliseconds of the system's tick count, wrapping at 2^32: the audio path
// stamps its blocks with it and the editor measures the time since the last
// block on it. A tick count rather than a fine clock, because every audio
// block reads it: the editor only wants the fraction of a block that has
// passed when it redraws, and the scheduler's tick is fine enough for that.
#pragma once

#include <cstdint>

uint32_t monotonicMilliseconds();

// The tick count in seconds, through the float 0.001 on purpose: block
// times keep the rounding they have always had.
inline double monotonicSeconds() {
  return static_cast<double>(monotonicMilliseconds()) * static_cast<double>(0.001f);
}
