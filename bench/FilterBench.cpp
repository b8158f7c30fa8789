#include "core/FilterSection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr int32_t kBlock = 512;

enum class Setup { Default, AllIn, AllInBlend, LowPassBlendOnly };
enum class Input { Noise, Denormals, SilenceAfterSignal };

void configure(FilterSection& unit, Setup setup) {
  switch (setup) {
    case Setup::Default: unit.setSampleRate(44100.0f); break;
    case Setup::AllIn:  // HP 24 dB/oct at 100 Hz, LP 18 dB/oct at 10 kHz
      unit.setSampleRate(44100.0f);
      unit.setHPSlope(1.0f);
      unit.setHPFreq(0.3495f);
      unit.setLPSlope(1.0f);
      unit.setLPFreq(0.7386f);
      break;
    case Setup::AllInBlend:  // LP at 25 kHz, 48 kHz rate: partial blend
      unit.setSampleRate(48000.0f);
      unit.setHPSlope(1.0f);
      unit.setHPFreq(0.3495f);
      unit.setLPSlope(1.0f);
      unit.setLPFreq(0.9604f);
      break;
    case Setup::LowPassBlendOnly:  // raw input reaches the blend unfiltered
      unit.setSampleRate(48000.0f);
      unit.setHPState(0.0f);
      unit.setLPFreq(0.9604f);
      break;
  }
  unit.recomputeAll();
}

void fill(std::vector<float>& v, Input input, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
  for (float& x : v) {
    switch (input) {
      case Input::Noise: x = dist(gen); break;
      case Input::Denormals: x = dist(gen) * 1e-38f; break;
      case Input::SilenceAfterSignal: x = 0.0f; break;
    }
  }
}

void BM_FilterStereo(benchmark::State& state, Setup setup, Input input) {
  FilterSection unit;
  configure(unit, setup);
  std::vector<float> left(kBlock), right(kBlock);
  if (input == Input::SilenceAfterSignal) {
    // Drive the sections, then let their tails run out for ten seconds.
    fill(left, Input::Noise, 1);
    fill(right, Input::Noise, 2);
    unit.filterStereo(left.data(), right.data(), kBlock);
    for (int32_t i = 0; i < 10 * 48000 / kBlock; ++i) {
      fill(left, input, 0);
      fill(right, input, 0);
      unit.filterStereo(left.data(), right.data(), kBlock);
    }
  }
  std::vector<float> srcLeft(kBlock), srcRight(kBlock);
  fill(srcLeft, input, 3);
  fill(srcRight, input, 4);
  for (auto _ : state) {
    left = srcLeft;
    right = srcRight;
    unit.filterStereo(left.data(), right.data(), kBlock);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  // Shown as time per stereo sample, e.g. "17.7ns".
  state.counters["per_stereo_sample"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_FilterStereo, default_noise, Setup::Default, Input::Noise);
BENCHMARK_CAPTURE(BM_FilterStereo, default_denormals, Setup::Default, Input::Denormals);
BENCHMARK_CAPTURE(BM_FilterStereo, default_silence_after_signal, Setup::Default,
                  Input::SilenceAfterSignal);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_noise, Setup::AllIn, Input::Noise);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_denormals, Setup::AllIn, Input::Denormals);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_silence_after_signal, Setup::AllIn,
                  Input::SilenceAfterSignal);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_blend_noise, Setup::AllInBlend, Input::Noise);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_blend_denormals, Setup::AllInBlend, Input::Denormals);
BENCHMARK_CAPTURE(BM_FilterStereo, all_in_blend_silence_after_signal, Setup::AllInBlend,
                  Input::SilenceAfterSignal);
BENCHMARK_CAPTURE(BM_FilterStereo, lp_blend_only_noise, Setup::LowPassBlendOnly, Input::Noise);
BENCHMARK_CAPTURE(BM_FilterStereo, lp_blend_only_denormals, Setup::LowPassBlendOnly,
                  Input::Denormals);

}  // namespace
