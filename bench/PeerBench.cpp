// The audio path against the fastest open meters, in one process: the
// effect's processReplacing and the bare engines against x42's VU, BBC PPM
// and true-peak meters (loaded through lilv), and precise mode against
// libebur128's true peak. 48 kHz stereo, 512-frame blocks, the same noise
// for everyone. Run with repetitions and random interleaving so that the
// rounds alternate; script/bench turns the medians into ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ParameterRanges.h"
#include "core/Templete.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

#ifdef MORVANE_HAVE_LILV
#include <lilv/lilv.h>
#include <lv2/urid/urid.h>
#endif
#ifdef MORVANE_HAVE_EBUR128
#include <ebur128.h>
#endif

namespace {

// Every benchmark here processes one 512-frame block per iteration.
constexpr int32_t kBlock = 512;
// Kept as double for lilv_plugin_instantiate; it is cast to float for the effect and the engines.
constexpr double kRate = 48000.0;

struct Noise {
  std::vector<float> left, right, interleaved;
  Noise() : left(kBlock), right(kBlock), interleaved(2 * kBlock) {
    // The fixed seed means every contender reads the same noise.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (int32_t i = 0; i < kBlock; ++i) {
      left[i] = d(rng);
      right[i] = d(rng);
      // The interleaved copy feeds libebur128, which takes frames as L, R, L, R.
      interleaved[2 * i] = left[i];
      interleaved[2 * i + 1] = right[i];
    }
  }
};

const Noise& noise() {
  // The Noise is built once on first use and then shared by every benchmark and every Lv2Meter,
  // all reading the same buffers.
  static const Noise n;
  return n;
}

void perFrame(benchmark::State& state) {
  // Counting items as frames makes items_per_second a frame rate that can be compared across
  // contenders.
  state.SetItemsProcessed(state.iterations() * kBlock);
  state.counters["frames"] = kBlock;
}

intptr_t VST_CALL benchHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  // The host answers only the version query, with 2400, and returns 0 for every other opcode.
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// meter: 0 VU, 1 RMS, 2 PPM; Process at unity trim with the filters out.
void BM_Ours(benchmark::State& state) {
  // Arguments 0, 1 and 2 become the normalised values 0, 0.5 and 1.0.
  const float meter = static_cast<float>(state.range(0)) * 0.5f;
  const bool process = state.range(1) != 0;
  const bool precise = state.range(2) != 0;
  std::unique_ptr<Templete> t(new Templete(benchHost));
  // The rate and block size are set before the mains-on call at the end of the setup.
  t->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
  t->dispatcher(vst::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
  t->setParameter(params::kProcess, process ? 1.0f : 0.0f);
  t->setParameter(params::kTrim, ranges::trimValue(0.0));
  t->setParameter(params::kProcFlt, 0.0f);
  t->setParameter(params::kMeter, meter);
  // All three precise flags are set, so whichever meter is selected runs in the requested mode.
  t->setParameter(params::kVuPrecise, precise ? 1.0f : 0.0f);
  t->setParameter(params::kPpmPrecise, precise ? 1.0f : 0.0f);
  t->setParameter(params::kRmsPrecise, precise ? 1.0f : 0.0f);
  t->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  const Noise& n = noise();
  std::vector<float> ol(kBlock), orr(kBlock);
  // Inputs point at the shared noise, while processReplacing writes to the separate ol and orr
  // buffers.
  float* ins[2] = {const_cast<float*>(n.left.data()), const_cast<float*>(n.right.data())};
  float* outs[2] = {ol.data(), orr.data()};
  for (auto _ : state) {
    t->processReplacing(ins, outs, kBlock);
    benchmark::DoNotOptimize(ol.data());
    benchmark::ClobberMemory();
  }
  perFrame(state);
}
// The benchmark has seven cases: each meter with Process off and on, plus the VU meter in precise
// mode.
BENCHMARK(BM_Ours)
    ->ArgNames({"meter", "process", "precise"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({2, 0, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1});

// The engines alone, stereo, lag on as the panels run them.
template <class Engine>
void runEngine(benchmark::State& state, int32_t preciseIndex) {
  Engine engine(nullptr);
  engine.setParameter(preciseIndex, state.range(0) != 0 ? 1.0f : 0.0f);
  // The engines are prepared once at 48 kHz, outside the timed loop.
  engine.prepare(static_cast<float>(kRate));
  const Noise& n = noise();
  float* ch[2] = {const_cast<float*>(n.left.data()), const_cast<float*>(n.right.data())};
  for (auto _ : state) {
    engine.measureStereo(ch, kBlock);
    benchmark::ClobberMemory();
  }
  perFrame(state);
}
void BM_EngineVU(benchmark::State& state) { runEngine<VUmeter>(state, params::kVuPrecise); }
void BM_EnginePPM(benchmark::State& state) { runEngine<PPMmeter>(state, params::kPpmPrecise); }
void BM_EngineRMS(benchmark::State& state) { runEngine<RMSMeter>(state, params::kRmsPrecise); }
BENCHMARK(BM_EngineVU)->ArgName("precise")->Arg(0)->Arg(1);
BENCHMARK(BM_EnginePPM)->ArgName("precise")->Arg(0)->Arg(1);
// The RMS engine is timed only with precise off.
BENCHMARK(BM_EngineRMS)->ArgName("precise")->Arg(0);

#ifdef MORVANE_HAVE_EBUR128
void BM_Ebur128TruePeak(benchmark::State& state) {
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(kRate), EBUR128_MODE_TRUE_PEAK);
  const Noise& n = noise();
  for (auto _ : state) {
    ebur128_add_frames_float(st, n.interleaved.data(), kBlock);
    benchmark::ClobberMemory();
  }
  double peak = 0.0;
  // Reading the peak after the loop keeps libebur128's work observable.
  ebur128_true_peak(st, 0, &peak);
  benchmark::DoNotOptimize(peak);
  ebur128_destroy(&st);
  perFrame(state);
}
BENCHMARK(BM_Ebur128TruePeak);
#endif

#ifdef MORVANE_HAVE_LILV
// One x42 meter instance with every port connected: audio to the noise and
// to scratch outputs, control inputs to their defaults, control outputs
// (and anything else) to scratch.
class Lv2Meter {
 public:
  // bundle: a bundle folder to load besides the installed ones.
  explicit Lv2Meter(const std::string& uri, const char* bundle = nullptr)
      : world_(lilv_world_new()) {
    // Installed bundles load first, and the optional bundle is added on top of them.
    lilv_world_load_all(world_);
    if (bundle != nullptr) {
      LilvNode* b = lilv_new_file_uri(world_, nullptr, bundle);
      lilv_world_load_bundle(world_, b);
      lilv_node_free(b);
    }
    LilvNode* u = lilv_new_uri(world_, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), u);
    lilv_node_free(u);
    // A missing plugin leaves instance_ null, so loaded() reports false and the destructor frees
    // only the world.
    if (plugin == nullptr) return;
    // map_ holds a pointer to the member uris_, so a moved or copied object would leave the plugin
    // pointing at the wrong list; copying is deleted below.
    map_.handle = &uris_;
    // The map searches the list linearly, and ids start at 1 because LV2 reserves 0. For example,
    // the first new name gets 1, the second gets 2, and a repeat of the first gets 1 again.
    map_.map = [](LV2_URID_Map_Handle h, const char* name) {
      auto& uris = *static_cast<std::vector<std::string>*>(h);
      for (size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == name) return static_cast<LV2_URID>(i + 1);
      uris.emplace_back(name);
      return static_cast<LV2_URID>(uris.size());
    };
    const LV2_Feature map{LV2_URID__map, &map_};
    // The feature list must end with a null pointer.
    const LV2_Feature* features[] = {&map, nullptr};
    instance_ = lilv_plugin_instantiate(plugin, kRate, features);
    if (instance_ == nullptr) return;
    LilvNode* audio = lilv_new_uri(world_, LILV_URI_AUDIO_PORT);
    LilvNode* control = lilv_new_uri(world_, LILV_URI_CONTROL_PORT);
    LilvNode* input = lilv_new_uri(world_, LILV_URI_INPUT_PORT);
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(ports, 0.0f);
    // The self-comparison used below is false only for NaN, so a control input without a usable
    // default gets 0.
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    controls_.assign(ports, 0.0f);
    const Noise& n = noise();
    // The first audio input reads the left noise; every later audio input reads the right.
    int audioIn = 0;
    for (uint32_t p = 0; p < ports; ++p) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
      const bool in = lilv_port_is_a(plugin, port, input);
      void* where = nullptr;
      if (lilv_port_is_a(plugin, port, audio)) {
        if (in) {
          where = const_cast<float*>(audioIn++ == 0 ? n.left.data() : n.right.data());
        } else {
          // Growing outputs_ moves the inner vectors, which keep their heap buffers, so pointers
          // already connected stay valid.
          outputs_.emplace_back(kBlock);
          where = outputs_.back().data();
        }
      } else if (lilv_port_is_a(plugin, port, control)) {
        // controls_ was sized to the port count before this loop and is never resized, so
        // &controls_[p] stays valid for the instance's life.
        controls_[p] = in && defaults[p] == defaults[p] ? defaults[p] : 0.0f;
        where = &controls_[p];
      } else {
        // Ports of any other kind get a 4096-byte scratch buffer.
        scratch_.emplace_back(4096);
        where = scratch_.back().data();
      }
      lilv_instance_connect_port(instance_, p, where);
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(input);
    // The instance is activated only after every port is connected.
    lilv_instance_activate(instance_);
  }
  ~Lv2Meter() {
    if (instance_ != nullptr) {
      // The instance is deactivated and freed before the world it came from is freed.
      lilv_instance_deactivate(instance_);
      lilv_instance_free(instance_);
    }
    lilv_world_free(world_);
  }
  Lv2Meter(const Lv2Meter&) = delete;
  Lv2Meter& operator=(const Lv2Meter&) = delete;

  bool loaded() const { return instance_ != nullptr; }
  // Each call processes 512 frames from the same connected buffers. It must only be called when
  // loaded() is true.
  void run() { lilv_instance_run(instance_, kBlock); }
  void setControl(uint32_t port, float value) {
    // An out-of-range port is ignored; an in-range value is read by the plugin on the next run.
    if (port < controls_.size()) controls_[port] = value;
  }

 private:
  LilvWorld* world_;
  std::vector<std::string> uris_;
  LV2_URID_Map map_{};
  LilvInstance* instance_ = nullptr;
  std::vector<float> controls_;
  std::vector<std::vector<float>> outputs_;
  std::vector<std::vector<char>> scratch_;
};

const char* const kX42[] = {"http://gareus.org/oss/lv2/meters#VUstereo",
                            "http://gareus.org/oss/lv2/meters#BBCstereo",
                            "http://gareus.org/oss/lv2/meters#dBTPstereo"};

// 0 VU, 1 BBC PPM, 2 true peak.
void BM_X42(benchmark::State& state) {
  // The world is loaded and the plugin instantiated outside the timed loop.
  Lv2Meter meter(kX42[state.range(0)]);
  if (!meter.loaded()) {
    state.SkipWithError("x42 meter not installed");
    return;
  }
  for (auto _ : state) {
    meter.run();
    benchmark::ClobberMemory();
  }
  perFrame(state);
}
BENCHMARK(BM_X42)->ArgName("meter")->DenseRange(0, 2);

#ifdef MORVANE_LV2_BUNDLE
// Ours as an LV2 host runs it: the VU meter (the default), Process as given,
// through lilv and the port checks of each block.
void BM_OursLv2(benchmark::State& state) {
  // The bundle path is loaded in addition to the installed bundles.
  Lv2Meter meter("https://ztk-morvane.example/lv2/morvane", MORVANE_LV2_BUNDLE);
  if (!meter.loaded()) {
    state.SkipWithError("the LV2 bundle is not built");
    return;
  }
  // The parameter index is used directly as the port index.
  meter.setControl(params::kProcess, state.range(0) != 0 ? 1.0f : 0.0f);
  for (auto _ : state) {
    meter.run();
    benchmark::ClobberMemory();
  }
  perFrame(state);
}
BENCHMARK(BM_OursLv2)->ArgName("process")->Arg(0)->Arg(1);
#endif
#endif

}  // namespace
