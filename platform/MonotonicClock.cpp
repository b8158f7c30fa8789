#include "platform/MonotonicClock.h"

#ifdef _WIN32
#include <windows.h>

uint32_t monotonicMilliseconds() { return GetTickCount(); }

#else
#include <time.h>

// The coarse clock is read from memory the kernel keeps up to date, with no
// call into the kernel and no time-stamp counter to scale.
uint32_t monotonicMilliseconds() {
  timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
  clock_gettime(CLOCK_MONOTONIC, &t);
#endif
  return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000u +
                               static_cast<uint64_t>(t.tv_nsec) / 1000000u);
}
#endif
