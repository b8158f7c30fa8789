// Our host opens the strips of the real effect in a real window and works
// them with real input: in the plug-in itself, and in a plug-in whose editor
// holds nothing but the strips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ParameterTable.h"
#include "tools/host/EditorSession.h"
#include "tools/host/PluginModule.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using vsthost::EditorSession;
using vsthost::PluginInstance;
using vsthost::PluginModule;

constexpr float kMs = 1.0f / 999.0f;

struct Target {
  const char* name;
  const char* path;
};

class StripsEndToEnd : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    // Kept loaded for the whole run, as hosts keep their plug-ins. Linux: the
    // toolkit's predefined fonts, made when the module loads and never freed,
    // stay reachable for LeakSanitizer. Wine: after some eight loads of the
    // 32-bit DLL its Direct3D layer fails an assertion and ends the process.
#ifdef _WIN32
    LoadLibraryA(GetParam().path);
#else
    dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#endif
    start(0);
  }
  void TearDown() override {
    session_.reset();
    plugin_.reset();
  }
  // A fresh instance whose host reports `latency` samples at 48 kHz.
  void start(intptr_t latency) {
    session_.reset();
    plugin_.reset();
    std::string error;
    module_ = PluginModule::load(GetParam().path, &error);
    ASSERT_NE(module_, nullptr) << error;
    plugin_ = std::make_unique<PluginInstance>(module_);
    plugin_->setOutputLatency(latency);
    ASSERT_TRUE(plugin_->instantiate(&error)) << error;
    if ((plugin_->effect()->flags & vst::effFlagsHasEditor) == 0) GTEST_SKIP() << "no editor yet";
    plugin_->open(48000.0f, 512);
    plugin_->resume();
    // Both strips shown and expanded: filters at y 169, label at y 222.
    for (int32_t i : {params::kProcess, params::kStrips, params::kShowFlt, params::kShowLbl})
      plugin_->setParameter(i, 1.0f);
    session_ = std::make_unique<EditorSession>(*plugin_);
    ASSERT_TRUE(session_->open(&error)) << error;
    session_->idleFor(50);
  }
  float last(int32_t index) const {
    float value = NAN;
    for (const auto& e : plugin_->automation())
      if (e.index == index) value = e.value;
    return value;
  }
  void shot(const std::string& name) {
    session_->moveTo(2, 2);
    session_->idleFor(50);
    save(name);
  }
  // Kept in the build tree for a person to look at; not under Wine, whose
  // PNG encoder needs most of a minute for one.
  void save(const std::string& name) {
#ifndef _WIN32
    session_->saveScreenshot(std::string(MORVANE_TEST_OUTPUT_DIR) + "/" + GetParam().name + "-" +
                             name + ".png");
#endif
  }

  std::shared_ptr<PluginModule> module_;
  std::unique_ptr<PluginInstance> plugin_;
  std::unique_ptr<EditorSession> session_;
};

TEST_P(StripsEndToEnd, ProcessOffGreysTheFiltersAndTheirClicksDoNothing) {
  plugin_->setParameter(params::kHPFreq, 0.5f);  // handle 130 to 149, readout 117 to 159
  shot("strips-process-on");
  const float hpStat = plugin_->getParameter(params::kHPStat);
  plugin_->setParameter(params::kProcess, 0.0f);
  session_->idleFor(50);
  shot("strips-process-off");
  session_->click(34, 195);      // high-pass on/off
  session_->wheel(237, 189, 1);  // high-pass slope
  session_->drag(139, 195, 179, 195);
  session_->wheel(139, 195, 1);
  session_->click(138, 176);  // the readout opens no field: the keys go nowhere
  session_->typeText("1k");
  session_->pressKey("Return");
  session_->idleFor(50);
  EXPECT_EQ(plugin_->getParameter(params::kHPStat), hpStat);
  EXPECT_EQ(plugin_->getParameter(params::kHPFreq), 0.5f);
  EXPECT_TRUE(std::isnan(last(params::kHPStat)));
  EXPECT_TRUE(std::isnan(last(params::kHPFreq)));
  EXPECT_TRUE(std::isnan(last(params::kHPSlope)));
  plugin_->setParameter(params::kProcess, 1.0f);
  session_->idleFor(50);
  session_->click(34, 195);
  EXPECT_NE(plugin_->getParameter(params::kHPStat), hpStat);
  EXPECT_EQ(last(params::kHPStat), plugin_->getParameter(params::kHPStat));
}

TEST_P(StripsEndToEnd, DraggingTheHighPassHandleSetsItsFrequency) {
  plugin_->setParameter(params::kHPFreq, 0.5f);
  session_->idleFor(50);
  // The handle's middle: 58 + 0.5 x 143 + 9.5 = 139; 28.6 pixels is 0.2.
  session_->drag(139, 195, 168, 195, 20);
  EXPECT_NEAR(last(params::kHPFreq), 0.5f + 29.0f / 143.0f, 0.004f);
  shot("strips-hp-dragged");
}

TEST_P(StripsEndToEnd, LagArrowsAndDoubleClickAdoptTheHostLatency) {
  start(576);  // 12 ms at 48 kHz
  if (HasFatalFailure() || IsSkipped()) return;
  plugin_->setParameter(params::kLagTime, 1.0f);
  session_->idleFor(50);
  session_->click(554, 228);  // up arrow at 999
  EXPECT_EQ(last(params::kLagTime), 1.0f);
  session_->click(554, 255);  // down arrow
  EXPECT_NEAR(last(params::kLagTime), 989 * kMs, 1e-5f);
  session_->idleFor(500);  // no double click with the earlier presses
  session_->doubleClick(554, 244);
  EXPECT_NEAR(last(params::kLagTime), 12 * kMs, 1e-5f);
  EXPECT_NEAR(plugin_->getParameter(params::kLagTime), 12 * kMs, 1e-5f);
  shot("strips-lag-12");
}

}  // namespace

namespace {

TEST_P(StripsEndToEnd, ClickingTheTapeOpensItsFieldAndTheSpriteWalks) {
#ifdef _WIN32
  GTEST_SKIP() << "the native edit box covers the whole tape, sprite included";
#endif
  session_->click(270, 240);
  session_->idleFor(100);
  vsthost::Screenshot a, b;
  ASSERT_TRUE(session_->screenshot(&a));
  save("strips-tape-editing");
  session_->idleFor(400);
  ASSERT_TRUE(session_->screenshot(&b));
  save("strips-tape-editing-later");
  // Only the sprite's corner of the tape changes while nothing is typed.
  int changed = 0, outside = 0;
  for (int32_t y = 222; y < 261; ++y)
    for (int32_t x = 0; x < 586; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      if (a.rgba[i] == b.rgba[i] && a.rgba[i + 1] == b.rgba[i + 1] &&
          a.rgba[i + 2] == b.rgba[i + 2])
        continue;
      ++changed;
      if (x < 523 - 67 - 2 || x >= 523 + 2) ++outside;
    }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

TEST_P(StripsEndToEnd, TheTogglesCollapseAndExpandTheirStrips) {
  session_->click(579, 174);  // the filters strip's toggle
  EXPECT_EQ(last(params::kShowFlt), 0.0f);
  // The label strip moved up under the 13-pixel filters bar: its toggle too.
  session_->click(579, 186);
  EXPECT_EQ(last(params::kShowLbl), 0.0f);
  shot("strips-both-collapsed");
  session_->click(579, 174);
  session_->click(579, 226);
  EXPECT_EQ(last(params::kShowFlt), 1.0f);
  EXPECT_EQ(last(params::kShowLbl), 1.0f);
  shot("strips-both-expanded");
}

}  // namespace

namespace {

// The tape label's pixels, to compare what two windows show.
std::vector<uint8_t> tapePixels(EditorSession& session) {
  vsthost::Screenshot s;
  std::vector<uint8_t> out;
  if (!session.screenshot(&s)) return out;
  for (int32_t y = 223; y < 257; ++y)
    for (int32_t x = 17; x < 523; ++x) {
      const size_t i = (static_cast<size_t>(y) * s.width + x) * 4;
      out.insert(out.end(), s.rgba.begin() + i, s.rgba.begin() + i + 3);
    }
  return out;
}

TEST_P(StripsEndToEnd, ATypedLabelComesBackAfterAStateChunkRoundTrip) {
  session_->click(270, 240);
  session_->idleFor(100);
  session_->typeText("Snare top");
  ASSERT_TRUE(session_->pressKey("Return"));
  session_->moveTo(2, 2);
  session_->idleFor(100);
  shot("strips-label-typed");
  const std::vector<uint8_t> typed = tapePixels(*session_);
  const std::vector<uint8_t> chunk = plugin_->getChunk();
  const std::string bytes(chunk.begin(), chunk.end());
  EXPECT_NE(bytes.find("Snare top"), std::string::npos);

  // A fresh instance shows its own label until the chunk arrives.
  start(0);
  if (HasFatalFailure() || IsSkipped()) return;
  session_->moveTo(2, 2);
  session_->idleFor(100);
  EXPECT_NE(tapePixels(*session_), typed);
  plugin_->setChunk(chunk);
  session_->idleFor(100);
  EXPECT_EQ(tapePixels(*session_), typed);
  shot("strips-label-restored");
}

TEST_P(StripsEndToEnd, TypedOneKSetsTheHighPassFrequency) {
  plugin_->setParameter(params::kHPFreq, 0.0f);
  session_->idleFor(50);
  session_->click(66, 176);  // the readout over the handle at its left end
  session_->idleFor(50);
  session_->typeText("1k");
  ASSERT_TRUE(session_->pressKey("Return"));
  session_->idleFor(50);
  EXPECT_NEAR(last(params::kHPFreq), std::log(50.0f) / std::log(100.0f), 1e-5f);
  shot("strips-hp-1k");
}

}  // namespace

namespace {

// A skin switch in the middle of typing leaves no field behind and no
// half-typed label: the edit is cancelled.
TEST_P(StripsEndToEnd, SwitchingTheMeterWhileTypingCancelsTheEdit) {
  session_->click(270, 240);
  session_->idleFor(50);
  session_->typeText("abc");
  plugin_->setParameter(params::kMeter, 0.5f);
  session_->idleFor(50);
  session_->typeText("xyz");
  session_->pressKey("Return");
  session_->idleFor(50);
  const std::vector<uint8_t> chunk = plugin_->getChunk();
  const std::string bytes(chunk.begin(), chunk.end());
  EXPECT_NE(bytes.find("Master Track"), std::string::npos);
  EXPECT_EQ(bytes.find("abc"), std::string::npos);
  EXPECT_EQ(bytes.find("xyz"), std::string::npos);
  shot("strips-rms-after-cancel");
}

// The panel's Process button greys the filters as the parameter does.
TEST_P(StripsEndToEnd, TheProcessButtonGreysAndUngreysTheFilters) {
  if (std::string(GetParam().name) != "plugin") GTEST_SKIP() << "no panel in this editor";
  session_->click(552, 8);
  EXPECT_EQ(last(params::kProcess), 0.0f);
  const float hpStat = plugin_->getParameter(params::kHPStat);
  session_->click(34, 195);
  EXPECT_EQ(plugin_->getParameter(params::kHPStat), hpStat);
  shot("panel-process-off");
  session_->click(552, 8);
  EXPECT_EQ(last(params::kProcess), 1.0f);
  session_->click(34, 195);
  EXPECT_NE(plugin_->getParameter(params::kHPStat), hpStat);
  shot("panel-process-on");
}

std::vector<Target> targets() {
#if defined(_WIN32) && defined(MORVANE_PLUGIN)
  // 32-bit DLLs of ours load at the same base address one after the other,
  // and the frame's window class, never unregistered, would keep pointing
  // into the one unloaded before: one of them per process.
  return {{"plugin", MORVANE_PLUGIN}};
#else
  std::vector<Target> t = {{"strips", MORVANE_STRIPS_PLUGIN}};
#ifdef MORVANE_PLUGIN
  t.push_back({"plugin", MORVANE_PLUGIN});
#endif
  return t;
#endif
}

INSTANTIATE_TEST_SUITE_P(Editors, StripsEndToEnd, ::testing::ValuesIn(targets()),
                         [](const ::testing::TestParamInfo<Target>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace
