// The host against a plug-in we did not write: Debian's lsp-plugins-vst.
// Skipped where the package is not installed.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/host/FileSystem.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/SignalGenerator.h"

namespace {

// Effects that pass a signal through at their defaults.
std::string findThirdPartyPlugin() {
  const char* const dirs[] = {"/usr/lib/vst/lsp-plugins", "/usr/lib/lxvst/lsp-plugins",
                              "/usr/lib/x86_64-linux-gnu/vst/lsp-plugins", "/usr/local/lib/vst/lsp-plugins"};
  const char* const names[] = {"para-equalizer-x16-stereo.so", "comp-delay-stereo.so",
                               "compressor-stereo.so"};
  for (const char* dir : dirs)
    for (const char* name : names) {
      std::string path = std::string(dir) + "/" + name;
      if (vsthost::fs::exists(path)) return path;
    }
  return std::string();
}

TEST(ThirdPartyPlugin, LoadsListsProcessesAndCloses) {
  const std::string path = findThirdPartyPlugin();
  if (path.empty()) GTEST_SKIP() << "lsp-plugins-vst is not installed";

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
  plugin.resume();
  vsthost::AudioBuffer out = vsthost::OfflineRenderer::render(plugin, in, 512);
  plugin.suspend();
  ASSERT_EQ(out.channels.size(), 2u);
  ASSERT_EQ(out.frames(), in.frames());
  for (const auto& ch : out.channels) {
    float peak = 0.0f;
    for (float v : ch) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::fmax(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.01f) << "silent output";
  }
  plugin.close();
  EXPECT_EQ(plugin.effect(), nullptr);
}

}  // namespace
