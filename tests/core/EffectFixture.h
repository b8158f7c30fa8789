// A Templete with a scripted host around it, for in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Templete.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "platform/AEffEditor.h"
#include "platform/Registry.h"

// What the scripted host answers and what it was told.
struct ScriptedHost {
  intptr_t version = 2400;
  intptr_t outputLatency = 0;
  bool inputPin1Connected = true;
  bool outputPin1Connected = true;
  std::vector<std::pair<int32_t, float>> automated;
  int pinQueries = 0;
};

inline ScriptedHost& scriptedHost() {
  static ScriptedHost host;
  return host;
}

inline intptr_t VST_CALL scriptedHostCallback(vst::AEffect*, int32_t opcode, int32_t index,
                                              intptr_t value, void*, float opt) {
  ScriptedHost& h = scriptedHost();
  switch (opcode) {
    case vst::audioMasterVersion: return h.version;
    case vst::audioMasterAutomate: h.automated.emplace_back(index, opt); return 0;
    case vst::audioMasterPinConnected:
      ++h.pinQueries;
      if (index != 1) return 0;
      return (value == 0 ? h.inputPin1Connected : h.outputPin1Connected) ? 0 : 1;
    case vst::audioMasterGetOutputLatency: return h.outputLatency;
    default: return 0;
  }
}

class RecordingEditor : public AEffEditor {
 public:
  using AEffEditor::AEffEditor;
  void setParameter(int32_t index, float value) override { changes.emplace_back(index, value); }
  std::vector<std::pair<int32_t, float>> changes;
};

// Keeps every test away from the user's own settings.
inline void useTemporarySettingsStore() {
#ifdef _WIN32
  // Windows tests run in their own Wine prefix: its registry is theirs.
#else
  static const std::string root = [] {
    char tmpl[] = "/tmp/morvane-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return std::string(dir != nullptr ? dir : "/tmp");
  }();
  registry::setStoreRoot(root.c_str());
#endif
}

class EffectFixture {
 public:
  explicit EffectFixture(float rate = 44100.0f) {
    useTemporarySettingsStore();
    scriptedHost() = ScriptedHost();
    effect_.reset(new Templete(scriptedHostCallback));
    setRate(rate);
  }
  Templete& effect() { return *effect_; }
  RMSMeter* rms() { return effect_->rmsMeter(); }
  VUmeter* vu() { return effect_->vuMeter(); }
  PPMmeter* ppm() { return effect_->ppmMeter(); }
  void setRate(float rate) {
    effect_->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, rate);
    effect_->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  }
  RecordingEditor* attachEditor() {
    auto* e = new RecordingEditor(effect_.get());
    effect_->setEditor(e);
    return e;
  }

 private:
  std::unique_ptr<Templete> effect_;
};

// Puts the process-wide sets and choices back to a fresh library's, so no
// test depends on what another left behind.
inline void resetProcessWideState() {
  useTemporarySettingsStore();
  MeterSettingsStore::reloadFromRegistry();
  MeterSettingsStore::setCurrentMode(1);
  EffectFixture scratch;
  scratch.effect().setParameter(params::kMeter, 0.0f);
}

struct ProcessWideReset {
  ProcessWideReset() { resetProcessWideState(); }
};

class EffectTest : public ::testing::Test {
 protected:
  ProcessWideReset reset_;
  EffectFixture fx;
};
