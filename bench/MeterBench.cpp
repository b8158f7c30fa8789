// Cost of the three meter engines per stereo sample, precise mode off and
// on, against libebur128's true-peak meter on the same signal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

#ifdef MORVANE_HAVE_EBUR128
#include <ebur128.h>
#endif

namespace {

// Each timed call measures one block of 4096 stereo frames, and ns_per_frame divides the elapsed
// time by iterations × 4096.
constexpr int32_t kBlock = 4096;
// This rate drives both the sine time base and the rates given to the engines and to libebur128.
constexpr float kRate = 48000.0f;

// The enumerator values 0, 1 and 2 are what the benchmark arguments cast to, so their order must
// match DenseRange(0, 2) and the {0, 1, 2} product.
enum class Input { Music, Denormals, Silence };

// Two channels of sines over noise, near full scale, with overs; or a flood
// of single-precision denormals; or silence after a loud start.
struct Signal {
  std::vector<float> left, right, interleaved;
  explicit Signal(Input kind) : left(kBlock), right(kBlock), interleaved(2 * kBlock) {
    // The fixed seed gives every engine and every run identical noise.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    for (int32_t i = 0; i < kBlock; ++i) {
      const double t = i / static_cast<double>(kRate);
      switch (kind) {
        case Input::Music:
          // The peaks reach about 0.8 + 0.1 = 0.9 on the left and 0.9 + 0.1 = 1.0 on the right.
          left[i] = static_cast<float>(0.8 * std::sin(2 * 3.14159265 * 440.0 * t)) + noise(rng);
          right[i] = static_cast<float>(0.9 * std::sin(2 * 3.14159265 * 1234.5 * t)) + noise(rng);
          break;
        case Input::Denormals:
          // Both magnitudes are below the smallest normal float, about 1.18e-38. The left sign
          // flips every sample and the right sign every two samples.
          left[i] = (i & 1 ? 1.0f : -1.0f) * 3e-39f;
          right[i] = (i & 2 ? 1.0f : -1.0f) * 7e-40f;
          break;
        case Input::Silence: left[i] = right[i] = 0.0f; break;
      }
      // libebur128 takes frames interleaved as L, R, L, R.
      interleaved[2 * i] = left[i];
      interleaved[2 * i + 1] = right[i];
    }
  }
};

#ifdef MORVANE_HAVE_EBUR128
// libebur128's true-peak mode on the same signal, nanoseconds per frame;
// the best of a few runs so that one slow run does not skew the ratios.
double ebur128NsPerFrame(Input kind) {
  // A cached 0.0 marks a kind not yet measured. Each kind is therefore timed once per process,
  // though every engine and precise case asks for it.
  static double cached[3] = {0.0, 0.0, 0.0};
  double& ns = cached[static_cast<int>(kind)];
  if (ns > 0.0) return ns;
  const Signal s(kind);
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_TRUE_PEAK);
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    // Each run feeds 24 × 4096 = 98304 frames, about 2 s of audio at 48 kHz.
    for (int b = 0; b < 24; ++b) ebur128_add_frames_float(st, s.interleaved.data(), kBlock);
    const auto t1 = std::chrono::steady_clock::now();
    best =
        std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / (24.0 * kBlock));
  }
  double peak = 0.0;
  // Reading the peak and passing it to DoNotOptimize keeps the measured work observable.
  ebur128_true_peak(st, 0, &peak);
  benchmark::DoNotOptimize(peak);
  ebur128_destroy(&st);
  ns = best;
  return ns;
}

void BM_Ebur128TruePeak(benchmark::State& state) {
  const Input kind = static_cast<Input>(state.range(0));
  const Signal s(kind);
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_TRUE_PEAK);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) ebur128_add_frames_float(st, s.interleaved.data(), kBlock);
  const auto t1 = std::chrono::steady_clock::now();
  ebur128_destroy(&st);
  // The time is taken by hand around the whole loop, matching how the engine cases report
  // ns_per_frame.
  state.counters["ns_per_frame"] = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                                   (static_cast<double>(state.iterations()) * kBlock);
}
BENCHMARK(BM_Ebur128TruePeak)->ArgName("input")->DenseRange(0, 2);
#endif

template <class Engine>
void runEngine(benchmark::State& state, int32_t preciseIndex) {
  const bool precise = state.range(0) != 0;
  const Input kind = static_cast<Input>(state.range(1));
  const Signal s(kind);
  Engine engine(nullptr);
  engine.setParameter(preciseIndex, precise ? 1.0f : 0.0f);
  engine.setLag(0.1f);
  engine.setSampleRate(kRate);
  engine.resetForSampleRate();
  float* ch[2] = {const_cast<float*>(s.left.data()), const_cast<float*>(s.right.data())};
  // Silence is timed after one loud block, so the engines measure decay from a high reading rather
  // than from rest. That priming runs before t0 and is not timed.
  if (kind == Input::Silence) {
    const Signal loud(Input::Music);
    float* lch[2] = {const_cast<float*>(loud.left.data()), const_cast<float*>(loud.right.data())};
    engine.measureStereo(lch, kBlock);
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.measureStereo(ch, kBlock);
    // ClobberMemory stops the compiler from treating the engine's repeated work as dead.
    benchmark::ClobberMemory();
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                    (static_cast<double>(state.iterations()) * kBlock);
  state.counters["ns_per_frame"] = ns;
#ifdef MORVANE_HAVE_EBUR128
  // This is a ratio to libebur128: for example, 20 ns against 40 ns gives 0.5. The first call for
  // a kind runs libebur128's timing here, after t1, so that timing stays out of the engine's
  // figure.
  state.counters["x_ebur128_tp"] = ns / ebur128NsPerFrame(kind);
#endif
}

void BM_VUmeter(benchmark::State& state) { runEngine<VUmeter>(state, params::kVuPrecise); }
void BM_PPMmeter(benchmark::State& state) { runEngine<PPMmeter>(state, params::kPpmPrecise); }
void BM_RMSMeter(benchmark::State& state) { runEngine<RMSMeter>(state, params::kRmsPrecise); }

// Arguments: precise off/on; input music, denormals, silence after signal.
BENCHMARK(BM_VUmeter)->ArgNames({"precise", "input"})->ArgsProduct({{0, 1}, {0, 1, 2}});
// Each engine gets six cases: precise off or on, times three inputs.
BENCHMARK(BM_PPMmeter)->ArgNames({"precise", "input"})->ArgsProduct({{0, 1}, {0, 1, 2}});
BENCHMARK(BM_RMSMeter)->ArgNames({"precise", "input"})->ArgsProduct({{0, 1}, {0, 1, 2}});

}  // namespace
