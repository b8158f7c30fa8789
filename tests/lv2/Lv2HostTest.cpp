// The LV2 bundle as hosts load it, through lilv from the build folder, beside
// the VST2 module that the same process loads through its entry point.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ParameterIndex.h"
#include "base/ParameterRanges.h"
#include "core/Templete.h"
#include "lv2/Lv2Instance.h"
#include "meters/MeterEngine.h"
#include "tests/core/AllocationCounter.h"
#include "tests/plugin/PluginPath.h"

namespace {

constexpr const char* kUri = "https://ztk-morvane.example/lv2/morvane";
constexpr const char* kChunkUri = "https://ztk-morvane.example/lv2/morvane#chunk";
constexpr double kRate = 44100.0;
constexpr uint32_t kControls = 17;
constexpr uint32_t kPorts = 21;

// ---------------------------------------------------------------- the host

class Urids {
 public:
  Urids() {
    map_.handle = this;
    map_.map = [](LV2_URID_Map_Handle h, const char* uri) {
      return static_cast<Urids*>(h)->map(uri);
    };
    unmap_.handle = this;
    unmap_.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID id) {
      return static_cast<Urids*>(h)->unmap(id);
    };
  }
  LV2_URID map(const char* uri) {
    auto it = ids_.find(uri);
    if (it != ids_.end()) return it->second;
    uris_.push_back(uri);
    return ids_[uri] = static_cast<LV2_URID>(uris_.size());
  }
  const char* unmap(LV2_URID id) const {
    return id >= 1 && id <= uris_.size() ? uris_[id - 1].c_str() : nullptr;
  }
  LV2_URID_Map* mapFeature() { return &map_; }
  LV2_URID_Unmap* unmapFeature() { return &unmap_; }

 private:
  std::map<std::string, LV2_URID> ids_;
  std::vector<std::string> uris_;
  LV2_URID_Map map_;
  LV2_URID_Unmap unmap_;
};

// One world for the whole run, as a host has: the bundle from the build
// folder only, and the meter defaults in a store of our own.
struct Host {
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  Urids urids;
  LV2_Feature mapFeature{LV2_URID__map, nullptr};
  LV2_Feature unmapFeature{LV2_URID__unmap, nullptr};
  const LV2_Feature* features[3] = {&mapFeature, &unmapFeature, nullptr};

  Host() {
    static char config[] = "/tmp/morvane-lv2-XXXXXX";
    if (mkdtemp(config) != nullptr) setenv("XDG_CONFIG_HOME", config, 1);
    setenv("LV2_PATH", MORVANE_LV2_DIR, 1);
    mapFeature.data = urids.mapFeature();
    unmapFeature.data = urids.unmapFeature();
    world = lilv_world_new();
    lilv_world_load_all(world);
    LilvNode* uri = lilv_new_uri(world, kUri);
    plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
    lilv_node_free(uri);
  }
  static Host& get() {
    static Host host;
    return host;
  }
  LV2_URID id(const char* uri) { return urids.map(uri); }
};

const LilvPlugin* plugin() {
  const LilvPlugin* p = Host::get().plugin;
  if (p == nullptr) ADD_FAILURE() << "the bundle in " << MORVANE_LV2_DIR << " has no " << kUri;
  return p;
}

// A property as the plug-in stored it.
struct Property {
  uint32_t key = 0;
  std::vector<uint8_t> value;
  uint32_t type = 0;
  uint32_t flags = 0;
};

// An instance with its ports connected to buffers of ours, activated.
class Lv2Plugin {
 public:
  // activated: false leaves activate() to the test, with the ports set first.
  explicit Lv2Plugin(bool activated = true) {
    instance_ = lilv_plugin_instantiate(plugin(), kRate, Host::get().features);
    if (instance_ == nullptr) return;
    std::vector<float> defaults(kPorts);
    lilv_plugin_get_port_ranges_float(plugin(), nullptr, nullptr, defaults.data());
    for (uint32_t i = 0; i < kControls; ++i) {
      controls_[i] = defaults[i];
      lilv_instance_connect_port(instance_, i, &controls_[i]);
    }
    if (activated) activate();
  }
  void activate() { lilv_instance_activate(instance_); }
  ~Lv2Plugin() {
    if (instance_ == nullptr) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
  }
  Lv2Plugin(const Lv2Plugin&) = delete;
  Lv2Plugin& operator=(const Lv2Plugin&) = delete;

  bool ok() const { return instance_ != nullptr; }
  LilvInstance* instance() const { return instance_; }
  Lv2Instance* handle() const {
    return static_cast<Lv2Instance*>(lilv_instance_get_handle(instance_));
  }
  vst::AEffect* aeffect() const { return handle()->aeffect; }

  float* control(const char* symbol) {
    LilvNode* s = lilv_new_string(Host::get().world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin(), s);
    lilv_node_free(s);
    if (port == nullptr) {
      ADD_FAILURE() << "no port " << symbol;
      return &spare_;
    }
    const uint32_t i = lilv_port_get_index(plugin(), port);
    return i < kControls ? &controls_[i] : &spare_;
  }
  void set(const char* symbol, float value) { *control(symbol) = value; }

  void run(const float* inL, const float* inR, float* outL, float* outR, uint32_t frames) {
    lilv_instance_connect_port(instance_, 17, const_cast<float*>(inL));
    lilv_instance_connect_port(instance_, 18, const_cast<float*>(inR));
    lilv_instance_connect_port(instance_, 19, outL);
    lilv_instance_connect_port(instance_, 20, outR);
    lilv_instance_run(instance_, frames);
  }
  // A short block of silence, for what runs only at the next block.
  void runSilence() {
    std::vector<float> in(64, 0.0f), outL(64), outR(64);
    run(in.data(), in.data(), outL.data(), outR.data(), 64);
  }

  // The chunk as the VST2 side of the same effect gives it.
  std::vector<uint8_t> chunk() const {
    void* data = nullptr;
    const intptr_t n = aeffect()->dispatcher(aeffect(), vst::effGetChunk, 0, 0, &data, 0.0f);
    if (n <= 0 || data == nullptr) return {};
    const auto* b = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(b, b + n);
  }

  const LV2_State_Interface* stateInterface() const {
    return static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
  }

  std::vector<Property> save() const {
    std::vector<Property> props;
    const LV2_State_Interface* state = stateInterface();
    if (state == nullptr) return props;
    auto store = [](LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                    uint32_t flags) {
      const auto* b = static_cast<const uint8_t*>(value);
      static_cast<std::vector<Property>*>(h)->push_back(
          {key, std::vector<uint8_t>(b, b + size), type, flags});
      return LV2_STATE_SUCCESS;
    };
    EXPECT_EQ(LV2_STATE_SUCCESS, state->save(lilv_instance_get_handle(instance_), store, &props,
                                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr));
    return props;
  }

  // Restores from a store that holds exactly these properties.
  LV2_State_Status restore(const std::vector<Property>& props) {
    const LV2_State_Interface* state = stateInterface();
    if (state == nullptr) return LV2_STATE_ERR_UNKNOWN;
    auto retrieve = [](LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                       uint32_t* flags) -> const void* {
      for (const Property& p : *static_cast<const std::vector<Property>*>(h)) {
        if (p.key != key) continue;
        *size = p.value.size();
        *type = p.type;
        *flags = p.flags;
        return p.value.data();
      }
      return nullptr;
    };
    return state->restore(lilv_instance_get_handle(instance_), retrieve,
                          const_cast<std::vector<Property>*>(&props), 0, nullptr);
  }

 private:
  LilvInstance* instance_ = nullptr;
  float controls_[kControls] = {};
  float spare_ = 0.0f;
};

// ---------------------------------------------------------------- signals

struct Stereo {
  std::vector<float> left, right;
};

// Noise under a tone, different on each side: any gain or filter shows.
Stereo testSignal(size_t frames) {
  Stereo s{std::vector<float>(frames), std::vector<float>(frames)};
  uint32_t seed = 12345;
  for (size_t i = 0; i < frames; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    const float tone =
        0.25f * std::sin(2.0f * 3.14159265f * 997.0f * static_cast<float>(i) / 44100.0f);
    s.left[i] = tone + 0.1f * noise;
    s.right[i] = 0.5f * tone - 0.2f * noise;
  }
  return s;
}

// Uneven blocks, one of a single frame, as hosts split around automation.
const std::vector<uint32_t> kBlocks = {64, 512, 1, 333, 1024, 128, 2000, 37};

size_t totalFrames() {
  size_t n = 0;
  for (uint32_t b : kBlocks) n += b;
  return n;
}

// ---------------------------------------------------------------- ports

struct PortCase {
  const char* symbol;
  const char* name;
  float minimum, maximum, defaultValue;
  const char* kind;    // "toggle", "enum", "log", "int" or ""
  const char* unit;    // units: name, or ""
  const char* points;  // scale point labels in value order, '|' between
};

const PortCase kPortCases[kControls] = {
    {"process", "Process", 0, 1, 0, "toggle", "", "Off|On"},
    {"trim", "Trim", -20, 20, 0, "", "db", ""},
    {"gsical", "GSIcal", 0, 2, 1, "enum", "", "Global|Session|Instance"},
    {"meter", "Meter", 0, 2, 0, "enum", "", "VU|RMS|PPM"},
    {"lr_ms", "LR/MS", 0, 1, 0, "enum", "", "LR|MS"},
    {"hold", "Hold", 0, 2, 0, "enum", "", "Off|oo|On"},
    {"strips", "Strips", 0, 1, 1, "toggle", "", "Hide|Show"},
    {"showflt", "ShowFlt", 0, 1, 0, "toggle", "", "Hide|Show"},
    {"procflt", "ProcFlt", 0, 1, 0, "toggle", "", "Out|In"},
    {"hpstat", "HPStat", 0, 1, 1, "toggle", "", "Out|In"},
    {"hpslope", "HPSlope", 0, 1, 0, "enum", "", "12|24"},
    {"hpfreq", "HPFreq", 20, 2000, 20, "log", "hz", ""},
    {"lpstat", "LPStat", 0, 1, 1, "toggle", "", "Out|In"},
    {"lpslope", "LPSlope", 0, 1, 0, "enum", "", "6|18"},
    {"lpfreq", "LPFreq", 300, 30000, 30000, "log", "hz", ""},
    {"showlbl", "ShowLbl", 0, 1, 0, "toggle", "", "Hide|Show"},
    {"lagtime", "LagTime", 0, 999, 0, "int", "ms", ""},
};

std::string uri(const char* ns, const char* name) { return std::string(ns) + name; }

bool hasProperty(const LilvPort* port, const std::string& property) {
  LilvNode* p = lilv_new_uri(Host::get().world, property.c_str());
  const bool has = lilv_port_has_property(plugin(), port, p);
  lilv_node_free(p);
  return has;
}

std::string scaleLabels(const LilvPort* port) {
  LilvScalePoints* points = lilv_port_get_scale_points(plugin(), port);
  std::map<float, std::string> byValue;
  LILV_FOREACH(scale_points, it, points) {
    const LilvScalePoint* sp = lilv_scale_points_get(points, it);
    byValue[lilv_node_as_float(lilv_scale_point_get_value(sp))] =
        lilv_node_as_string(lilv_scale_point_get_label(sp));
  }
  lilv_scale_points_free(points);
  std::string s;
  for (const auto& [v, label] : byValue) s += (s.empty() ? "" : "|") + label;
  return s;
}

TEST(Lv2Bundle, PortsCarryTheParametersInRealUnits) {
  const LilvPlugin* p = plugin();
  ASSERT_NE(nullptr, p);
  ASSERT_EQ(kPorts, lilv_plugin_get_num_ports(p));
  LilvWorld* w = Host::get().world;
  LilvNode* control = lilv_new_uri(w, LV2_CORE__ControlPort);
  LilvNode* audio = lilv_new_uri(w, LV2_CORE__AudioPort);
  LilvNode* input = lilv_new_uri(w, LV2_CORE__InputPort);
  LilvNode* output = lilv_new_uri(w, LV2_CORE__OutputPort);
  LilvNode* unitPredicate = lilv_new_uri(w, "http://lv2plug.in/ns/extensions/units#unit");
  std::vector<float> lo(kPorts), hi(kPorts), def(kPorts);
  lilv_plugin_get_port_ranges_float(p, lo.data(), hi.data(), def.data());

  for (uint32_t i = 0; i < kControls; ++i) {
    const PortCase& c = kPortCases[i];
    SCOPED_TRACE(c.symbol);
    const LilvPort* port = lilv_plugin_get_port_by_index(p, i);
    ASSERT_NE(nullptr, port);
    EXPECT_STREQ(c.symbol, lilv_node_as_string(lilv_port_get_symbol(p, port)));
    LilvNode* name = lilv_port_get_name(p, port);
    EXPECT_STREQ(c.name, lilv_node_as_string(name));
    lilv_node_free(name);
    EXPECT_TRUE(lilv_port_is_a(p, port, control) && lilv_port_is_a(p, port, input));
    EXPECT_FLOAT_EQ(c.minimum, lo[i]);
    EXPECT_FLOAT_EQ(c.maximum, hi[i]);
    EXPECT_FLOAT_EQ(c.defaultValue, def[i]);
    const std::string kind = c.kind;
    EXPECT_EQ(kind == "toggle", hasProperty(port, LV2_CORE__toggled));
    EXPECT_EQ(kind == "enum", hasProperty(port, LV2_CORE__enumeration));
    EXPECT_EQ(kind == "enum" || kind == "int", hasProperty(port, LV2_CORE__integer));
    EXPECT_EQ(kind == "log", hasProperty(port, "http://lv2plug.in/ns/ext/port-props#logarithmic"));
    LilvNodes* units = lilv_port_get_value(p, port, unitPredicate);
    const std::string unit = units != nullptr && lilv_nodes_size(units) == 1
                                 ? lilv_node_as_uri(lilv_nodes_get_first(units))
                                 : "";
    lilv_nodes_free(units);
    EXPECT_EQ(c.unit[0] ? uri("http://lv2plug.in/ns/extensions/units#", c.unit) : "", unit);
    EXPECT_EQ(c.points, scaleLabels(port));
  }
  const char* audioSymbols[] = {"in_l", "in_r", "out_l", "out_r"};
  for (uint32_t i = kControls; i < kPorts; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(p, i);
    ASSERT_NE(nullptr, port);
    EXPECT_STREQ(audioSymbols[i - kControls], lilv_node_as_string(lilv_port_get_symbol(p, port)));
    EXPECT_TRUE(lilv_port_is_a(p, port, audio));
    EXPECT_TRUE(lilv_port_is_a(p, port, i < kControls + 2 ? input : output));
  }
  for (LilvNode* n : {control, audio, input, output, unitPredicate}) lilv_node_free(n);
}

TEST(Lv2Bundle, DeclaresStateAndTheEditor) {
  const LilvPlugin* p = plugin();
  ASSERT_NE(nullptr, p);
  LilvWorld* w = Host::get().world;
  LilvNode* state = lilv_new_uri(w, LV2_STATE__interface);
  EXPECT_TRUE(lilv_plugin_has_extension_data(p, state));
  lilv_node_free(state);
  LilvNodes* required = lilv_plugin_get_required_features(p);
  EXPECT_EQ(0u, lilv_nodes_size(required));
  lilv_nodes_free(required);
  LilvNodes* optional = lilv_plugin_get_optional_features(p);
  ASSERT_EQ(1u, lilv_nodes_size(optional));
  EXPECT_STREQ(LV2_URID__map, lilv_node_as_uri(lilv_nodes_get_first(optional)));
  lilv_nodes_free(optional);
  LilvUIs* uis = lilv_plugin_get_uis(p);
  ASSERT_EQ(1u, lilv_uis_size(uis));
  const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
  EXPECT_STREQ("https://ztk-morvane.example/lv2/morvane#ui", lilv_node_as_uri(lilv_ui_get_uri(ui)));
  // Both come from the one binary.
  EXPECT_STREQ(lilv_node_as_uri(lilv_plugin_get_library_uri(p)),
               lilv_node_as_uri(lilv_ui_get_binary_uri(ui)));
  lilv_uis_free(uis);
}

// As lv2apply runs it: no features at all. The audio runs; the state, which
// needs URIDs, is refused rather than stored under a key nobody can read.
TEST(Lv2Bundle, RunsWithoutAnyFeatureButKeepsNoState) {
  const LilvPlugin* p = plugin();
  ASSERT_NE(nullptr, p);
  const LV2_Feature* none[] = {nullptr};
  LilvInstance* instance = lilv_plugin_instantiate(p, kRate, none);
  ASSERT_NE(nullptr, instance);
  float controls[kControls] = {};
  lilv_plugin_get_port_ranges_float(p, nullptr, nullptr, controls);
  controls[params::kProcess] = 1.0f;
  controls[params::kTrim] = 6.0f;
  for (uint32_t i = 0; i < kControls; ++i) lilv_instance_connect_port(instance, i, &controls[i]);
  std::vector<float> in(64, 0.25f), outL(64), outR(64);
  lilv_instance_connect_port(instance, 17, in.data());
  lilv_instance_connect_port(instance, 18, in.data());
  lilv_instance_connect_port(instance, 19, outL.data());
  lilv_instance_connect_port(instance, 20, outR.data());
  lilv_instance_activate(instance);
  lilv_instance_run(instance, 64);
  EXPECT_GT(outL[63], 0.25f);  // the trim is settled up
  const auto* state = static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance, LV2_STATE__interface));
  ASSERT_NE(nullptr, state);
  auto store = [](LV2_State_Handle, uint32_t, const void*, size_t, uint32_t, uint32_t) {
    ADD_FAILURE() << "stored a property without a URID map";
    return LV2_STATE_SUCCESS;
  };
  auto retrieve = [](LV2_State_Handle, uint32_t, size_t*, uint32_t*, uint32_t*) -> const void* {
    return nullptr;
  };
  LV2_Handle h = lilv_instance_get_handle(instance);
  EXPECT_EQ(LV2_STATE_ERR_NO_FEATURE, state->save(h, store, nullptr, 0, nullptr));
  EXPECT_EQ(LV2_STATE_ERR_NO_FEATURE, state->restore(h, retrieve, nullptr, 0, nullptr));
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
}

// ---------------------------------------------------------------- audio

// A port setting and what a VST2 host sets for the same thing.
struct Setting {
  const char* symbol;
  float portValue;
  int32_t index;
  float vstValue;
};

Setting process(bool on) {
  return {"process", on ? 1.0f : 0.0f, params::kProcess, on ? 1.0f : 0.0f};
}
Setting trim(float db) { return {"trim", db, params::kTrim, ranges::trimValue(db)}; }
Setting hpFreq(float hz) { return {"hpfreq", hz, params::kHPFreq, ranges::highPassValue(hz)}; }
Setting lpFreq(float hz) { return {"lpfreq", hz, params::kLPFreq, ranges::lowPassValue(hz)}; }
Setting toggle(const char* symbol, int32_t index, bool on) {
  return {symbol, on ? 1.0f : 0.0f, index, on ? 1.0f : 0.0f};
}

struct AudioCase {
  const char* name;
  std::vector<Setting> settings;
  // Applied before the block of this number; 0: none.
  size_t laterBlock;
  std::vector<Setting> later;
  bool inPlace;
};

const AudioCase kAudioCases[] = {
    {"process_off_ignores_trim_and_filters",
     {trim(6.0f), toggle("procflt", params::kProcFlt, true), hpFreq(500.0f)},
     0,
     {},
     false},
    {"trim", {process(true), trim(-7.5f)}, 0, {}, false},
    {"trim_change_mid_stream", {process(true), trim(0.0f)}, 3, {trim(4.5f)}, false},
    {"filters",
     {process(true),
      toggle("procflt", params::kProcFlt, true),
      hpFreq(120.0f),
      {"hpslope", 1.0f, params::kHPSlope, 1.0f},
      lpFreq(8000.0f),
      {"lpslope", 1.0f, params::kLPSlope, 1.0f}},
     0,
     {},
     false},
    {"filters_in_place",
     {process(true), trim(2.0f), toggle("procflt", params::kProcFlt, true),
      toggle("hpstat", params::kHPStat, false), lpFreq(1000.0f)},
     0,
     {},
     true},
    {"filter_switched_in_later",
     {process(true), hpFreq(300.0f)},
     4,
     {toggle("procflt", params::kProcFlt, true)},
     false},
    {"meter_settings_leave_audio_alone",
     {process(true),
      {"meter", 2.0f, params::kMeter, 1.0f},
      {"lagtime", 250.0f, params::kLagTime, ranges::lagValue(250.0)},
      {"hold", 1.0f, params::kHold, 0.5f},
      {"lr_ms", 1.0f, params::kLRMS, 1.0f}},
     0,
     {},
     false},
};

void PrintTo(const AudioCase& c, std::ostream* os) { *os << c.name; }

class Lv2Audio : public testing::TestWithParam<AudioCase> {};

TEST_P(Lv2Audio, MatchesTheVst2ModuleSampleForSample) {
  const AudioCase& c = GetParam();
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  auto vst2 = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, vst2);

  const size_t frames = totalFrames();
  const Stereo in = testSignal(frames);
  Stereo lv2Out{std::vector<float>(frames), std::vector<float>(frames)};
  Stereo vstOut = lv2Out;
  if (c.inPlace) lv2Out = in;

  size_t at = 0;
  for (size_t b = 0; b < kBlocks.size(); ++b) {
    const std::vector<Setting>* now = b == 0 ? &c.settings : b == c.laterBlock ? &c.later : nullptr;
    if (now != nullptr) {
      for (const Setting& s : *now) {
        lv2.set(s.symbol, s.portValue);
        vst2->setParameter(s.index, s.vstValue);
      }
    }
    const uint32_t n = kBlocks[b];
    if (c.inPlace) {
      lv2.run(&lv2Out.left[at], &lv2Out.right[at], &lv2Out.left[at], &lv2Out.right[at], n);
    } else {
      lv2.run(&in.left[at], &in.right[at], &lv2Out.left[at], &lv2Out.right[at], n);
    }
    float* vin[2] = {const_cast<float*>(&in.left[at]), const_cast<float*>(&in.right[at])};
    float* vout[2] = {&vstOut.left[at], &vstOut.right[at]};
    vst2->processReplacing(vin, vout, static_cast<int32_t>(n));
    at += n;
  }
  for (size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(vstOut.left[i], lv2Out.left[i]) << "left, frame " << i;
    ASSERT_EQ(vstOut.right[i], lv2Out.right[i]) << "right, frame " << i;
  }
  if (std::string(c.name).rfind("process_off", 0) == 0) {
    EXPECT_EQ(0, std::memcmp(in.left.data(), lv2Out.left.data(), frames * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(in.right.data(), lv2Out.right.data(), frames * sizeof(float)));
  } else if (std::string(c.name).rfind("meter", 0) != 0) {
    EXPECT_NE(in.left, lv2Out.left) << "the setting changed nothing: the case proves nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, Lv2Audio, testing::ValuesIn(kAudioCases),
                         [](const testing::TestParamInfo<AudioCase>& i) { return i.param.name; });

TEST(Lv2Ports, OnlyAChangedPortReachesTheEffect) {
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  lv2.set("trim", 6.0f);
  lv2.runSilence();
  vst::AEffect* e = lv2.aeffect();
  EXPECT_EQ(ranges::trimValue(6.0), e->getParameter(e, params::kTrim));
  // Set behind the port's back, as the editor does; the unchanged port must
  // not write its old value over it, block after block.
  e->setParameter(e, params::kTrim, ranges::trimValue(-3.0));
  lv2.runSilence();
  lv2.runSilence();
  EXPECT_EQ(ranges::trimValue(-3.0), e->getParameter(e, params::kTrim));
  lv2.set("trim", 1.5f);
  lv2.runSilence();
  EXPECT_EQ(ranges::trimValue(1.5), e->getParameter(e, params::kTrim));
}

// lv2apply's order, and a session's being loaded: ports set, then activated.
// As a VST2 host's parameters set before resume, they hold from the first
// sample (no trim glide from 0 dB).
TEST(Lv2Ports, SetBeforeActivationHoldFromTheFirstSample) {
  const Setting settings[] = {process(true), trim(6.0f), toggle("procflt", params::kProcFlt, true),
                              hpFreq(150.0f)};
  Lv2Plugin lv2(false);
  ASSERT_TRUE(lv2.ok());
  for (const Setting& s : settings) lv2.set(s.symbol, s.portValue);
  lv2.activate();
  auto module = pluginModule();
  ASSERT_NE(nullptr, module);
  vsthost::PluginInstance vst2(module);
  ASSERT_TRUE(vst2.instantiate());
  vst2.open(static_cast<float>(kRate), 512);
  for (const Setting& s : settings) vst2.setParameter(s.index, s.vstValue);
  vst2.resume();

  const Stereo in = testSignal(1024);
  Stereo a{std::vector<float>(1024), std::vector<float>(1024)}, b = a;
  lv2.run(in.left.data(), in.right.data(), a.left.data(), a.right.data(), 1024);
  float* vin[2] = {const_cast<float*>(in.left.data()), const_cast<float*>(in.right.data())};
  float* vout[2] = {b.left.data(), b.right.data()};
  vst2.processReplacing(vin, vout, 1024);
  EXPECT_EQ(b.left, a.left);
  EXPECT_EQ(b.right, a.right);
  // The first sample already carries the full +6 dB (before the filter).
  Lv2Plugin settled(false);
  ASSERT_TRUE(settled.ok());
  settled.set("process", 1.0f);
  settled.set("trim", 6.0f);
  settled.activate();
  std::vector<float> one(1, 0.5f), outL(1), outR(1);
  settled.run(one.data(), one.data(), outL.data(), outR.data(), 1);
  EXPECT_FLOAT_EQ(0.5f * ranges::trimGain(6.0f), outL[0]);
}

// Hosts send values between the choices and beyond the ranges too.
TEST(Lv2Ports, StrayValuesLandOnTheNearestValidSetting) {
  struct Case {
    const char* symbol;
    int32_t index;
    float portValue;
    float expected;  // NaN: the parameter keeps its value
  };
  const float keep = std::nanf("");
  const Case cases[] = {
      {"meter", params::kMeter, 1.4f, 0.5f},
      {"meter", params::kMeter, 1.6f, 1.0f},
      {"meter", params::kMeter, 7.0f, 1.0f},
      {"hold", params::kHold, -1.0f, 0.0f},
      {"process", params::kProcess, 0.7f, 1.0f},
      {"lr_ms", params::kLRMS, 0.2f, 0.0f},
      {"trim", params::kTrim, 25.0f, 1.0f},
      {"trim", params::kTrim, -0.05f, ranges::trimValue(-0.05)},
      {"trim", params::kTrim, std::nanf(""), keep},
      {"hpfreq", params::kHPFreq, 5.0f, 0.0f},
      {"lpfreq", params::kLPFreq, 1000.0f, ranges::lowPassValue(1000.0)},
      {"lagtime", params::kLagTime, 2000.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " = " + std::to_string(c.portValue));
    Lv2Plugin lv2;
    ASSERT_TRUE(lv2.ok());
    vst::AEffect* e = lv2.aeffect();
    const float before = e->getParameter(e, c.index);
    lv2.set(c.symbol, c.portValue);
    lv2.runSilence();
    EXPECT_EQ(std::isnan(c.expected) ? before : c.expected, e->getParameter(e, c.index));
  }
}

TEST(Lv2Ports, ChangingEveryBlockAllocatesNothing) {
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  const Stereo in = testSignal(512);
  Stereo out{std::vector<float>(512), std::vector<float>(512)};
  auto block = [&](int k) {
    const float odd = static_cast<float>(k % 2);
    lv2.set("process", odd);
    lv2.set("trim", -10.0f + static_cast<float>(k));
    lv2.set("gsical", static_cast<float>(k % 3));
    lv2.set("meter", static_cast<float>((k + 1) % 3));
    lv2.set("lr_ms", odd);
    lv2.set("hold", static_cast<float>(k % 3));
    lv2.set("procflt", 1.0f - odd);
    lv2.set("hpslope", odd);
    lv2.set("hpfreq", 30.0f + 10.0f * static_cast<float>(k));
    lv2.set("lpstat", odd);
    lv2.set("lpfreq", 20000.0f - 500.0f * static_cast<float>(k));
    lv2.set("lagtime", 50.0f * static_cast<float>(k));
    lv2.run(in.left.data(), in.right.data(), out.left.data(), out.right.data(), 512);
  };
  // Once round every value first: what a process sets up on first use is
  // not the audio path's doing.
  for (int k = 0; k < 6; ++k) block(k);
  const long before = allocationCount();
  for (int k = 0; k < 12; ++k) block(k);
  EXPECT_EQ(before, allocationCount());
}

// ---------------------------------------------------------------- state

// Settings through the ports, and what only the editor changes: a back-panel
// knob of the meter in use and the tape label.
void makeDistinct(Lv2Plugin& p) {
  p.set("process", 1.0f);
  p.set("trim", 3.2f);
  p.set("gsical", 2.0f);  // Instance: the knob stays this instance's own
  p.set("meter", 2.0f);
  p.set("hold", 2.0f);
  p.set("procflt", 1.0f);
  p.set("hpfreq", 200.0f);
  p.set("lagtime", 120.0f);
  p.runSilence();
  vst::AEffect* e = p.aeffect();
  e->setParameter(e, params::kPpmReference, 0.37f);
  p.handle()->effect->setStripLabel("Drum bus");
}

const void* portValue(const char* symbol, void* user, uint32_t* size, uint32_t* type) {
  *size = sizeof(float);
  *type = Host::get().id(LV2_ATOM__Float);
  return static_cast<Lv2Plugin*>(user)->control(symbol);
}

void setPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
  if (size == sizeof(float) && type == Host::get().id(LV2_ATOM__Float))
    static_cast<Lv2Plugin*>(user)->set(symbol, *static_cast<const float*>(value));
}

TEST(Lv2State, IsTheVst2ChunkAsOneChunkProperty) {
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  makeDistinct(lv2);
  const std::vector<Property> props = lv2.save();
  ASSERT_EQ(1u, props.size());
  EXPECT_EQ(Host::get().id(kChunkUri), props[0].key);
  EXPECT_EQ(Host::get().id(LV2_ATOM__Chunk), props[0].type);
  EXPECT_EQ(uint32_t{LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE}, props[0].flags);
  ASSERT_EQ(596u, props[0].value.size());
  EXPECT_EQ(lv2.chunk(), props[0].value);

  // Portable: a VST2 instance takes it and gives it back unchanged.
  auto vst2 = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, vst2);
  vst2->setChunk(props[0].value);
  EXPECT_EQ(props[0].value, vst2->getChunk());
  const std::vector<uint8_t> back = vst2->getChunk();
  EXPECT_EQ("Drum bus", std::string(back.begin() + 4, back.begin() + 12));  // the tape label
}

TEST(Lv2State, SurvivesAHostsSessionFileIntoAFreshInstance) {
  Host& host = Host::get();
  std::vector<uint8_t> saved;
  std::string text;
  {
    Lv2Plugin a;
    ASSERT_TRUE(a.ok());
    makeDistinct(a);
    saved = a.chunk();
    LilvState* state =
        lilv_state_new_from_instance(plugin(), a.instance(), host.urids.mapFeature(), nullptr,
                                     nullptr, nullptr, nullptr, portValue, &a, 0, nullptr);
    ASSERT_NE(nullptr, state);
    char* s = lilv_state_to_string(host.world, host.urids.mapFeature(), host.urids.unmapFeature(),
                                   state, "urn:morvane:test-state", nullptr);
    ASSERT_NE(nullptr, s);
    text = s;
    lilv_free(s);
    lilv_state_free(state);
  }
  EXPECT_NE(std::string::npos, text.find("morvane#chunk")) << text;

  Lv2Plugin b;
  ASSERT_TRUE(b.ok());
  EXPECT_NE(saved, b.chunk());
  LilvState* state = lilv_state_new_from_string(host.world, host.urids.mapFeature(), text.c_str());
  ASSERT_NE(nullptr, state);
  lilv_state_restore(state, b.instance(), setPortValue, &b, 0, nullptr);
  lilv_state_free(state);
  b.runSilence();
  EXPECT_EQ(saved, b.chunk());
  EXPECT_FLOAT_EQ(3.2f, *b.control("trim"));
}

// What a restore must refuse, leaving the instance as it was.
struct BadState {
  const char* name;
  const char* key;  // null: nothing stored
  const char* type;
  size_t size;
};

const BadState kBadStates[] = {
    {"missing", nullptr, LV2_ATOM__Chunk, 596},
    {"other_key", "https://ztk-morvane.example/lv2/morvane#other", LV2_ATOM__Chunk, 596},
    {"wrong_type", kChunkUri, LV2_ATOM__String, 596},
    {"one_byte_short", kChunkUri, LV2_ATOM__Chunk, 595},
    {"empty", kChunkUri, LV2_ATOM__Chunk, 0},
};

void PrintTo(const BadState& c, std::ostream* os) { *os << c.name; }

class Lv2BadState : public testing::TestWithParam<BadState> {};

TEST_P(Lv2BadState, LeavesAWorkingInstanceWithItsDefaults) {
  const BadState& c = GetParam();
  // A real chunk under it, so that taking it by mistake would show.
  std::vector<uint8_t> payload;
  {
    Lv2Plugin other;
    ASSERT_TRUE(other.ok());
    makeDistinct(other);
    payload = other.chunk();
  }
  payload.resize(c.size);

  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  const std::vector<uint8_t> defaults = lv2.chunk();
  std::vector<Property> props;
  if (c.key != nullptr)
    props.push_back({Host::get().id(c.key), payload, Host::get().id(c.type), 0});
  EXPECT_NE(LV2_STATE_SUCCESS, lv2.restore(props));
  EXPECT_EQ(defaults, lv2.chunk());

  // Still working: Process is off by default, so the audio passes unchanged.
  const Stereo in = testSignal(256);
  Stereo out{std::vector<float>(256), std::vector<float>(256)};
  lv2.run(in.left.data(), in.right.data(), out.left.data(), out.right.data(), 256);
  EXPECT_EQ(in.left, out.left);
  EXPECT_EQ(in.right, out.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lv2BadState, testing::ValuesIn(kBadStates),
                         [](const testing::TestParamInfo<BadState>& i) { return i.param.name; });

TEST(Lv2State, ALongerChunkIsTakenAsSetChunkTakesIt) {
  std::vector<uint8_t> payload;
  {
    Lv2Plugin other;
    ASSERT_TRUE(other.ok());
    makeDistinct(other);
    payload = other.chunk();
  }
  const std::vector<uint8_t> expected = payload;
  payload.resize(700, 0xAB);
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  EXPECT_EQ(
      LV2_STATE_SUCCESS,
      lv2.restore({{Host::get().id(kChunkUri), payload, Host::get().id(LV2_ATOM__Chunk), 0}}));
  EXPECT_EQ(expected, lv2.chunk());
}

TEST(Lv2State, RestoredStateOutlivesPortsTheHostLeftAlone) {
  std::vector<uint8_t> payload;
  {
    Lv2Plugin other;
    ASSERT_TRUE(other.ok());
    makeDistinct(other);
    payload = other.chunk();
  }
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  lv2.runSilence();
  ASSERT_EQ(
      LV2_STATE_SUCCESS,
      lv2.restore({{Host::get().id(kChunkUri), payload, Host::get().id(LV2_ATOM__Chunk), 0}}));
  // The ports still hold their defaults; the state is newer.
  lv2.runSilence();
  EXPECT_EQ(payload, lv2.chunk());
  // A port the host moves afterwards wins.
  lv2.set("trim", -4.0f);
  lv2.runSilence();
  vst::AEffect* e = lv2.aeffect();
  EXPECT_EQ(ranges::trimValue(-4.0), e->getParameter(e, params::kTrim));
}

// ---------------------------------------------------------------- one module

TEST(Lv2Module, IsTheVst2ModuleLoadedOnce) {
  ASSERT_NE(nullptr, plugin());
  void* vst2 = dlopen(pluginPath().c_str(), RTLD_NOW);
  const std::string link = std::string(MORVANE_LV2_DIR) + "/ztk-morvane.lv2/ztk-morvane.so";
  void* lv2 = dlopen(link.c_str(), RTLD_NOW);
  ASSERT_NE(nullptr, vst2) << dlerror();
  ASSERT_NE(nullptr, lv2) << dlerror();
  EXPECT_EQ(vst2, lv2);
  using Descriptor = const LV2_Descriptor* (*)(uint32_t);
  auto descriptor = reinterpret_cast<Descriptor>(dlsym(vst2, "lv2_descriptor"));
  ASSERT_NE(nullptr, descriptor);
  Lv2Plugin p;
  ASSERT_TRUE(p.ok());
  // The instance lilv made runs the code of that very copy.
  EXPECT_EQ(descriptor(0), lilv_instance_get_descriptor(p.instance()));
  dlclose(lv2);
  dlclose(vst2);
}

// As a new VST2 instance does: the ports' defaults (Session, VU) must not
// override what the process last chose, nor change it for later instances.
TEST(Lv2Module, NewInstancesStartFromTheModeAndMeterLastChosen) {
  auto vst2 = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, vst2);
  vst2->setParameter(params::kGSIcal, 1.0f);  // Instance
  vst2->setParameter(params::kMeter, 1.0f);   // PPM
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  lv2.runSilence();
  vst::AEffect* e = lv2.aeffect();
  EXPECT_EQ(1.0f, e->getParameter(e, params::kGSIcal));
  EXPECT_EQ(1.0f, e->getParameter(e, params::kMeter));
  auto later = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, later);
  EXPECT_EQ(1.0f, later->getParameter(params::kGSIcal));
  EXPECT_EQ(1.0f, later->getParameter(params::kMeter));
  // Once the host moves them, they are the instance's own.
  lv2.set("gsical", 0.0f);
  lv2.set("meter", 1.0f);
  lv2.runSilence();
  EXPECT_EQ(0.0f, e->getParameter(e, params::kGSIcal));
  EXPECT_EQ(0.5f, e->getParameter(e, params::kMeter));
}

TEST(Lv2Module, SharesSessionSettingsWithVst2Instances) {
  auto vst2 = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, vst2);
  vst2->setParameter(params::kGSIcal, 0.5f);  // Session
  const float before = vst2->getParameter(params::kVuReference);
  const float changed = before > 0.5f ? 0.2f : 0.8f;
  vst2->setParameter(params::kVuReference, changed);

  // A new LV2 instance starts from the session the VST2 one wrote into.
  Lv2Plugin lv2;
  ASSERT_TRUE(lv2.ok());
  vst::AEffect* e = lv2.aeffect();
  EXPECT_EQ(0.5f, e->getParameter(e, params::kGSIcal));
  EXPECT_EQ(changed, e->getParameter(e, params::kVuReference));

  // And a running one follows the next change once it syncs, as its editor does.
  vst2->setParameter(params::kVuReference, before);
  lv2.handle()->effect->engine(MeterType::kVU)->syncSettings();
  EXPECT_EQ(before, e->getParameter(e, params::kVuReference));
  // The other way round: a new VST2 instance starts from the LV2 one's change.
  e->setParameter(e, params::kVuReference, changed);
  auto later = openInstance(static_cast<float>(kRate));
  ASSERT_NE(nullptr, later);
  EXPECT_EQ(changed, later->getParameter(params::kVuReference));
}

}  // namespace
