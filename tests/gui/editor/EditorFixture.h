// The real effect with its real editor, opened into a window of the test's
// own, and a host callback that records what the plug-in asks of the host.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/Templete.h"
#include "gui/editor/EditorScale.h"
#include "gui/editor/TemepleteEditor.h"
#include "gui/toolkit/CFrame.h"
#include "platform/Registry.h"
#include "tests/core/EffectFixture.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/editor/TestParentWindow.h"

struct EditorHostLog {
  std::vector<std::pair<int, int>> sizes;  // audioMasterSizeWindow
  std::vector<std::pair<int32_t, float>> automated;
  intptr_t outputLatency = 0;
  intptr_t sizeWindowAnswer = 1;  // 1: the host resizes its window itself
};

inline EditorHostLog& editorHostLog() {
  static EditorHostLog log;
  return log;
}

inline intptr_t VST_CALL editorHostCallback(vst::AEffect*, int32_t opcode, int32_t index,
                                            intptr_t value, void*, float opt) {
  EditorHostLog& log = editorHostLog();
  switch (opcode) {
    case vst::audioMasterVersion: return 2400;
    case vst::audioMasterSizeWindow:
      log.sizes.emplace_back(index, static_cast<int>(value));
      return log.sizeWindowAnswer;
    case vst::audioMasterAutomate: log.automated.emplace_back(index, opt); return 0;
    case vst::audioMasterGetOutputLatency: return log.outputLatency;
    default: return 0;
  }
}

// A size chosen by an earlier test or run stays in a store that outlives
// them (under Wine, the prefix's registry).
inline void forgetScaleChoice() {
  registry::deleteValue(registry::kSettingsKey, editorscale::kValueName);
}

class EditorFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TestDisplay::start()) << "no X server"; }
  static void TearDownTestSuite() { TestDisplay::stop(); }

  void SetUp() override {
    resetProcessWideState();
    forgetScaleChoice();
    editorHostLog() = EditorHostLog();
    effect_ = std::make_unique<Templete>(editorHostCallback);
    editor_ = new TemepleteEditor(effect_.get(), effect_.get());  // the effect owns it
    parent_ = std::make_unique<TestParentWindow>(TemepleteEditor::kWidth,
                                                 TemepleteEditor::kInitialHeight);
    ASSERT_TRUE(parent_->isValid());
  }
  void TearDown() override {
    effect_.reset();
    parent_.reset();
  }

  intptr_t dispatch(int32_t opcode, void* ptr = nullptr) {
    return effect_->dispatcher(opcode, 0, 0, ptr, 0.0f);
  }
  void openEditor() { ASSERT_EQ(1, dispatch(vst::effEditOpen, parent_->handle())); }
  void idle(int times = 1) {
    for (int i = 0; i < times; ++i) dispatch(vst::effEditIdle);
  }
  // As a host's automation: through the effect, which tells the editor.
  void set(int32_t index, float value) { effect_->setParameter(index, value); }

  int rectHeight() {
    vst::ERect* r = nullptr;
    dispatch(vst::effEditGetRect, &r);
    return r == nullptr ? -1 : r->bottom - r->top;
  }
  int frameHeight() const {
    return editor_->getFrame() != nullptr ? static_cast<int>(editor_->getFrame()->getHeight()) : -1;
  }
  // The parent as the window system sees it; the editor's request travels on
  // a connection of its own, so give it a moment to arrive.
  int parentHeightOnceItIs(int expected) const {
    int w = 0;
    int h = -1;
    for (int i = 0; i < 100; ++i) {
      if (parent_->size(&w, &h) && h == expected) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return h;
  }
  size_t sizeRequests() const { return editorHostLog().sizes.size(); }

  std::unique_ptr<Templete> effect_;
  TemepleteEditor* editor_ = nullptr;
  std::unique_ptr<TestParentWindow> parent_;
};
