// The host against a plug-in we did not write: one from Debian's
// dpf-plugins-vst. Skipped where it is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tools/host/FileSystem.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/SignalGenerator.h"

namespace {

// Effects from Debian packages that pass a signal through at their
// defaults; MORVANE_THIRDPARTY_VST names another one.
std::string findThirdPartyPlugin() {
  // The environment variable wins over the list, and its path is returned without checking that
  // the file exists.
  if (const char* chosen = std::getenv("MORVANE_THIRDPARTY_VST")) return chosen;
  const char* const candidates[] = {
      "/usr/lib/vst/3BandEQ-vst.so",  // dpf-plugins-vst
      "/usr/lib/vst/MaBitcrush-vst.so",
  };
  for (const char* path : candidates)
    if (vsthost::fs::exists(path)) return path;
  return std::string();
}

TEST(ThirdPartyPlugin, LoadsListsProcessesAndCloses) {
  const std::string path = findThirdPartyPlugin();
  // An empty path means neither the variable nor any candidate was found, so the test skips
  // instead of failing.
  if (path.empty()) GTEST_SKIP() << "no third-party VST 2.4 plug-in (dpf-plugins-vst) installed";
  RecordProperty("plugin", path);

  std::string error;
  auto module = vsthost::PluginModule::load(path, &error);
  ASSERT_NE(module, nullptr) << error;
  vsthost::PluginInstance plugin(module);
  ASSERT_TRUE(plugin.instantiate(&error)) << error;
  vst::AEffect* e = plugin.effect();
  ASSERT_GT(e->numParams, 0);
  ASSERT_EQ(e->numInputs, 2);
  ASSERT_EQ(e->numOutputs, 2);
  ASSERT_TRUE(e->flags & vst::effFlagsCanReplacing);
  EXPECT_FALSE(plugin.effectName().text.empty());

  // open() comes before the parameter queries; SCOPED_TRACE tags any failure with the parameter
  // index.
  plugin.open(48000.0f, 512);
  for (int32_t i = 0; i < e->numParams; ++i) {
    SCOPED_TRACE(i);
    vsthost::StringAnswer name = plugin.parameterName(i);
    EXPECT_TRUE(name.terminated);
    EXPECT_FALSE(name.text.empty());
    EXPECT_TRUE(plugin.parameterDisplay(i).terminated);
    float v = plugin.getParameter(i);
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
  }

  vsthost::SignalGenerator sine;
  ASSERT_TRUE(sine.parse("sine:1000:-12:1", &error)) << error;
  vsthost::AudioBuffer in = sine.render(48000.0, 2);
  // resume() and suspend() bracket the processing, and the 512-frame block size matches the one
  // given to open().
  plugin.resume();
  vsthost::AudioBuffer out = vsthost::OfflineRenderer::render(plugin, in, 512);
  plugin.suspend();
  ASSERT_EQ(out.channels.size(), 2u);
  ASSERT_EQ(out.frames(), in.frames());
  // Every sample must be finite and each channel's peak above 0.01, about -40 dBFS, so a plug-in
  // that mutes or emits NaN fails.
  for (const auto& ch : out.channels) {
    float peak = 0.0f;
    for (float v : ch) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::fmax(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.01f) << "silent output";
  }
  // close() must release the effect, leaving effect() null.
  plugin.close();
  EXPECT_EQ(plugin.effect(), nullptr);
}

}  // namespace
