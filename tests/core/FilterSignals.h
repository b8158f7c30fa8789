// Test signals and a steady-state gain probe for the filter unit tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace filtertest {

constexpr double kPi = 3.14159265358979323846;

inline std::vector<float> sine(double freq, double rate, std::size_t n, double amplitude = 0.5) {
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] =
        static_cast<float>(amplitude * std::sin(2.0 * kPi * freq * static_cast<double>(i) / rate));
  return out;
}

inline std::vector<float> noise(std::size_t n, std::uint32_t seed, float amplitude = 0.5f) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(-amplitude, amplitude);
  std::vector<float> out(n);
  for (float& v : out) v = dist(gen);
  return out;
}

// Amplitude of the freq component of x[first..first+count), where x[0] is at
// phase zero; projecting on sine and cosine ignores harmonics and noise.
inline double amplitudeAt(const std::vector<float>& x, std::size_t first, std::size_t count,
                          double freq, double rate) {
  double s = 0.0, c = 0.0;
  for (std::size_t i = first; i < first + count; ++i) {
    const double phase = 2.0 * kPi * freq * static_cast<double>(i) / rate;
    s += x[i] * std::sin(phase);
    c += x[i] * std::cos(phase);
  }
  return 2.0 * std::sqrt(s * s + c * c) / static_cast<double>(count);
}

// Steady-state gain in dB of a unit-like filter for a sine at freq. process
// is called on consecutive blocks of one channel; the first part of the
// response is left out so that the transient has died away.
template <typename Process>
double steadyGainDb(Process process, double freq, double rate) {
  const double period = rate / freq;
  const std::size_t settle = static_cast<std::size_t>(std::max(0.3 * rate, 40.0 * period));
  const double periods = std::ceil(0.3 * rate / period);
  const std::size_t measure = static_cast<std::size_t>(std::lround(periods * period));
  std::vector<float> x = sine(freq, rate, settle + measure);
  const std::size_t block = 512;
  for (std::size_t done = 0; done < x.size(); done += block) {
    const std::size_t m = std::min(block, x.size() - done);
    process(x.data() + done, static_cast<std::int32_t>(m));
  }
  return 20.0 * std::log10(amplitudeAt(x, settle, measure, freq, rate) / 0.5);
}

}  // namespace filtertest
