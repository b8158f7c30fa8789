// What the host itself costs around a plug-in: the callback round trip, the
// block loop of an offline render, and WAV coding.
#include <benchmark/benchmark.h>

#include "tests/tools/EchoProtocol.h"
#include "tests/tools/TestFiles.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/SignalGenerator.h"
#include "tools/host/WavFile.h"

namespace {

std::unique_ptr<vsthost::PluginInstance> makeEcho() {
  auto module = vsthost::PluginModule::load(testfiles::module(ECHO_MODULE), nullptr);
  if (!module) return nullptr;
  auto plugin = std::make_unique<vsthost::PluginInstance>(module);
  if (!plugin->instantiate()) return nullptr;
  return plugin;
}

// One plug-in-to-host call, as an effect makes per pin and block.
void BM_HostCallback(benchmark::State& state) {
  auto plugin = makeEcho();
  if (!plugin) return state.SkipWithError("echo plug-in not loadable");
  plugin->setCallLogging(state.range(0) != 0);
  echo::HostRequest req{vst::audioMasterPinConnected, 1, 1, 0.0f, 0};
  int64_t sinceClear = 0;
  for (auto _ : state) {
    plugin->dispatch(vst::effVendorSpecific, echo::kAskHost, reinterpret_cast<intptr_t>(&req));
    benchmark::DoNotOptimize(req.answer);
    // Bounds the log's memory; a long log only costs the occasional regrowth.
    if (++sinceClear == 1000000) {
      sinceClear = 0;
      state.PauseTiming();
      plugin->clearRecords();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HostCallback)->ArgName("logging")->Arg(0)->Arg(1);

// A 10 s stereo render through the pass-through echo effect: the host's
// overhead per block size.
void BM_OfflineRender(benchmark::State& state) {
  auto plugin = makeEcho();
  if (!plugin) return state.SkipWithError("echo plug-in not loadable");
  plugin->setCallLogging(false);
  vsthost::SignalGenerator g;
  g.parse("noise:-6:10", nullptr);
  const vsthost::AudioBuffer in = g.render(48000.0, 2);
  for (auto _ : state) {
    vsthost::AudioBuffer out =
        vsthost::OfflineRenderer::render(*plugin, in, static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(out.channels[0].data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.frames()));
  state.counters["frames"] = static_cast<double>(in.frames());
}
BENCHMARK(BM_OfflineRender)
    ->ArgName("block")
    ->Arg(32)
    ->Arg(512)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

void BM_WavEncodeDecode(benchmark::State& state) {
  const auto format = static_cast<vsthost::SampleFormat>(state.range(0));
  vsthost::SignalGenerator g;
  g.parse("sine:997:-3:10", nullptr);
  const vsthost::AudioBuffer in = g.render(48000.0, 2);
  vsthost::AudioBuffer out;
  for (auto _ : state) {
    std::vector<uint8_t> bytes = vsthost::WavFile::encode(in, format);
    vsthost::WavFile::decode(bytes, &out, nullptr);
    benchmark::DoNotOptimize(out.channels[0].data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.frames()));
}
BENCHMARK(BM_WavEncodeDecode)
    ->ArgName("format")
    ->Arg(static_cast<int>(vsthost::SampleFormat::Pcm16))
    ->Arg(static_cast<int>(vsthost::SampleFormat::Pcm24))
    ->Arg(static_cast<int>(vsthost::SampleFormat::Float32))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
