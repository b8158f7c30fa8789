// A plug-in whose editor is the controls scene on a MyFrame. Every control
// change is automated with the control's tag as the parameter index; the
// hint line's text is the display of one more parameter.
#include <cstring>

#include "gui/controls/CHelpHintLabel.h"
#include "gui/editor/MyFrame.h"
#include "gui/toolkit/AEffGUIEditor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CControlListener.h"
#include "platform/AudioEffectX.h"
#include "tests/gui/TestBitmaps.h"
#include "tests/gui/controls/ControlsScene.h"

namespace {

class ControlsEditor : public AEffGUIEditor, public CControlListener {
 public:
  explicit ControlsEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    rect.right = ControlsScene::kWidth;
    rect.bottom = ControlsScene::kHeight;
  }

  bool open(void* parent) override {
    if (frame != nullptr) close();
    AEffGUIEditor::open(parent);
    frame = new MyFrame(CRect(0, 0, ControlsScene::kWidth, ControlsScene::kHeight), parent, this);
    if (!frame->isOpen()) {
      frame->forget();
      frame = nullptr;
      return false;
    }
    hint_ = ControlsScene::build(frame, this);
    return true;
  }

  void close() override {
    hint_ = nullptr;
    if (frame != nullptr) frame->close();
    frame = nullptr;
    AEffGUIEditor::close();
  }

  void valueChanged(CControl* control) override {
    effect_->setParameterAutomated(control->getTag(), control->getValue());
  }

  const char* hintText() const { return hint_ != nullptr ? hint_->getText() : ""; }

 private:
  CHelpHintLabel* hint_ = nullptr;
};

class ControlsEffect : public AudioEffectX {
 public:
  explicit ControlsEffect(vst::HostCallback host)
      : AudioEffectX(host, 1, ControlsScene::kNumParams) {
    setUniqueID(vst::fourCC('Z', 'T', 'k', 'c'));
    setNumInputs(2);
    setNumOutputs(2);
    setEditor(editor_ = new ControlsEditor(this));
  }
  void setParameter(int32_t index, float value) override {
    if (index >= 0 && index < ControlsScene::kNumParams) values_[index] = value;
  }
  float getParameter(int32_t index) override {
    return index >= 0 && index < ControlsScene::kNumParams ? values_[index] : 0.0f;
  }
  void getParameterDisplay(int32_t index, char* text) override {
    // Our host's buffer is 1024 bytes; the hints are far shorter.
    const char* shown = index == ControlsScene::kHintIndex ? editor_->hintText() : "";
    std::strncpy(text, shown, 63);
    text[63] = 0;
  }
  void processReplacing(float** in, float** out, int32_t frames) override {
    for (int c = 0; c < 2; ++c)
      for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c][i];
  }

 private:
  ControlsEditor* editor_ = nullptr;
  float values_[ControlsScene::kNumParams] = {};
};

}  // namespace

#ifdef _WIN32
#define TEST_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TEST_PLUGIN_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
  if (host == nullptr || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0) == 0)
    return nullptr;
  TestBitmaps::install();
  return (new ControlsEffect(host))->getAeffect();
}
