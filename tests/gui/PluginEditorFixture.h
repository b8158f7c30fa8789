// A built plug-in in our host with its editor open in a real window, as
// the end-to-end tests drive it, and what those tests ask of the host.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/host/EditorSession.h"
#include "tools/host/PluginModule.h"

class PluginEditorFixture : public ::testing::Test {
 protected:
  // Loads the plug-in at `path`, opens it at 44.1 kHz and opens its editor;
  // `resume` also starts its audio (for tests that play blocks through it).
  void openPlugin(const char* path, int32_t blockSize = 512, bool resume = false) {
    std::string error;
    module_ = vsthost::PluginModule::load(path, &error);
    ASSERT_NE(module_, nullptr) << error;
    plugin_ = std::make_unique<vsthost::PluginInstance>(module_);
    ASSERT_TRUE(plugin_->instantiate(&error)) << error;
    plugin_->open(44100.0f, blockSize);
    if (resume) {
      plugin_->resume();
      resumed_ = true;
    }
    session_ = std::make_unique<vsthost::EditorSession>(*plugin_);
    ASSERT_TRUE(session_->open(&error)) << error;
  }
  void TearDown() override {
    session_.reset();
    if (plugin_ != nullptr && resumed_) plugin_->suspend();
    plugin_.reset();
  }

  // The value last automated for `tag`; NaN when none was.
  float last(int tag) const {
    float value = NAN;
    for (const auto& e : plugin_->automation())
      if (e.index == tag) value = e.value;
    return value;
  }
  // How many times `tag` was automated.
  size_t count(int tag) const {
    size_t n = 0;
    for (const auto& e : plugin_->automation()) n += e.index == tag ? 1 : 0;
    return n;
  }

  std::shared_ptr<vsthost::PluginModule> module_;
  std::unique_ptr<vsthost::PluginInstance> plugin_;
  std::unique_ptr<vsthost::EditorSession> session_;

 private:
  bool resumed_ = false;
};
