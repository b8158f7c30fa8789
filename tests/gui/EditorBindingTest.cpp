// The VST 2.4 editor opcodes reach the toolkit's editor binding.
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/AEffGUIEditor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CFrame.h"
#include "platform/AudioEffectX.h"

namespace {

// This records the opcode and index of every call the effect makes to the host. It is cleared at
// the start of the test, so only calls from this effect are checked.
std::vector<std::pair<int32_t, int32_t>> gHostCalls;

intptr_t VST_CALL host(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float) {
  gHostCalls.emplace_back(opcode, index);
  // The host answers the version query with 2400 and every other call with 0.
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class KeyView : public CView {
 public:
  using CView::CView;
  // The view consumes only 'a'. The -1 declines the key, which the dispatcher then reports as 0.
  int32_t onKeyDown(VstKeyCode& key) override { return key.character == 'a' ? 1 : -1; }
};

class Editor : public AEffGUIEditor {
 public:
  explicit Editor(AudioEffect* e) : AEffGUIEditor(e) {
    // These set the size that effEditGetRect reports, 320 by 200.
    rect.right = 320;
    rect.bottom = 200;
  }
  // Focus goes to KeyView so the key opcodes reach it. The control has tag 9 and no listener of
  // its own.
  bool open(void* parent) override {
    AEffGUIEditor::open(parent);
    // No native window in this test: a frame that is never opened.
    frame = new CFrame(CRect(0, 0, 320, 200), this);
    auto* keys = new KeyView(CRect(0, 0, 10, 10));
    frame->addView(keys);
    frame->setFocusView(keys);
    control = new CControl(CRect(0, 0, 10, 10), nullptr, 9);
    frame->addView(control);
    return true;
  }
  void close() override {
    // The frame is closed and the pointer cleared before the base close, which leaves getFrame
    // null.
    frame->close();
    frame = nullptr;
    AEffGUIEditor::close();
  }
  void idle() override {
    ++idles;
    AEffGUIEditor::idle();
  }
  CControl* control = nullptr;
  int idles = 0;
};

class Effect : public AudioEffectX {
 public:
  Effect() : AudioEffectX(host, 1, 1) { setEditor(new Editor(this)); }
  void processReplacing(float**, float**, int32_t) override {}
};

TEST(EditorBinding, DispatcherReachesTheEditor) {
  gHostCalls.clear();
  Effect effect;
  vst::AEffect* e = effect.getAeffect();
  auto* editor = static_cast<Editor*>(effect.getEditor());
  EXPECT_TRUE(e->flags & vst::effFlagsHasEditor);

  vst::ERect* rect = nullptr;
  EXPECT_EQ(e->dispatcher(e, vst::effEditGetRect, 0, 0, &rect, 0), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 320);
  EXPECT_EQ(rect->bottom, 200);

  int parent = 0;
  EXPECT_EQ(e->dispatcher(e, vst::effEditOpen, 0, 0, &parent, 0), 1);
  ASSERT_NE(editor->getFrame(), nullptr);
  e->dispatcher(e, vst::effEditIdle, 0, 0, nullptr, 0);
  EXPECT_EQ(editor->idles, 1);

  EXPECT_EQ(e->dispatcher(e, vst::effEditKeyDown, 'a', 0, nullptr, 0), 1);
  EXPECT_EQ(e->dispatcher(e, vst::effEditKeyDown, 'b', 0, nullptr, 0), 0);
  // The knob mode travels in the value argument, 2, not in the index.
  EXPECT_EQ(e->dispatcher(e, vst::effSetEditKnobMode, 0, 2, nullptr, 0), 1);
  EXPECT_EQ(editor->getKnobMode(), 2);

  // With no listener, the control's edits still reach the host as begin and end edit calls indexed
  // 9. Other host calls are filtered out before the comparison.
  editor->control->beginEdit();
  editor->control->endEdit();
  const std::vector<std::pair<int32_t, int32_t>> edits = {{vst::audioMasterBeginEdit, 9},
                                                          {vst::audioMasterEndEdit, 9}};
  std::vector<std::pair<int32_t, int32_t>> seen;
  for (const auto& call : gHostCalls)
    if (call.first == vst::audioMasterBeginEdit || call.first == vst::audioMasterEndEdit)
      seen.push_back(call);
  EXPECT_EQ(seen, edits);

  e->dispatcher(e, vst::effEditClose, 0, 0, nullptr, 0);
  EXPECT_EQ(editor->getFrame(), nullptr);
  e->dispatcher(e, vst::effEditIdle, 0, 0, nullptr, 0);  // closed: nothing to run
}

}  // namespace
