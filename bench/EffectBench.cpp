// The whole audio path as a host drives it: 48 kHz stereo, 512-frame
// blocks. The "cpu_percent" counter is the share of one core that real-time
// playback would take.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/Templete.h"

namespace {

intptr_t VST_CALL benchHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

void BM_ProcessReplacing(benchmark::State& state) {
  const float meter = static_cast<float>(state.range(0)) * 0.5f;
  const bool precise = state.range(1) != 0;
  const bool filter = state.range(2) != 0;
  constexpr int kBlock = 512;
  constexpr double kRate = 48000.0;
  std::unique_ptr<Templete> t(new Templete(benchHost));
  t->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
  t->setParameter(params::kProcess, 1.0f);
  t->setParameter(params::kProcFlt, filter ? 1.0f : 0.0f);
  t->setParameter(params::kMeter, meter);
  t->setParameter(params::kRmsPrecise, precise ? 1.0f : 0.0f);
  t->setParameter(params::kVuPrecise, precise ? 1.0f : 0.0f);
  t->setParameter(params::kPpmPrecise, precise ? 1.0f : 0.0f);
  t->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);

  std::mt19937 rng(3);
  std::uniform_real_distribution<float> d(-0.5f, 0.5f);
  std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
  for (int i = 0; i < kBlock; ++i) {
    l[i] = d(rng);
    r[i] = d(rng);
  }
  float* ins[2] = {l.data(), r.data()};
  float* outs[2] = {ol.data(), orr.data()};
  for (auto _ : state) {
    t->processReplacing(ins, outs, kBlock);
    benchmark::DoNotOptimize(ol.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["ns_per_stereo_sample"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Seconds of CPU per second of audio, in percent.
  state.counters["cpu_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate * 1e-2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// meter (0 VU, 1 RMS, 2 PPM), precise mode, filters.
BENCHMARK(BM_ProcessReplacing)
    ->ArgNames({"meter", "precise", "filter"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 1})
    ->Args({2, 0, 0})
    ->Args({2, 1, 1});
