// What must hold after anything a host or a file did to us. A broken rule
// aborts with its name, which libFuzzer reports as a crash with the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Templete;

class Invariants {
 public:
  [[noreturn]] static void fail(const char* what);
  static void require(bool ok, const char* what) {
    if (!ok) fail(what);
  }

  static bool finite(const float* p, size_t n);
  // A zero within the first n bytes.
  static bool terminated(const char* p, size_t n);

  // Every value of every index in 0..1; every name, label and display fits
  // the buffer a host gives and is terminated; the strip label too.
  static void checkParameters(Templete& effect);
  // The saved state: the right size, values in 0..1, a terminated label.
  static void checkChunk(Templete& effect);

  // Everything an instance shows the host: all values, the label and the
  // program name, to compare before and after.
  static std::vector<float> snapshot(Templete& effect);
  static bool sameBits(const std::vector<float>& a, const std::vector<float>& b);

  // Runs one stereo block through processReplacing with separate buffers.
  // Finite input must give finite output; with Process off (and both pairs
  // in use and connected) the output must be the input, bit for bit.
  static void processAndCheck(Templete& effect, const std::vector<float>& left,
                              const std::vector<float>& right, bool pairsConnected);
};
