// A plug-in for the end-to-end tests: its editor is the test scene on a
// MyFrame. Every control change is automated with the control's tag as the
// parameter index; the kick button toggles the window's height.
#include "gui/editor/MyFrame.h"
#include "gui/toolkit/AEffGUIEditor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CControlListener.h"
#include "platform/AudioEffectX.h"
#include "tests/gui/TestBitmaps.h"
#include "tests/gui/TestScene.h"

namespace {

class TestEditor : public AEffGUIEditor, public CControlListener {
 public:
  explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    rect.right = TestScene::kWidth;
    rect.bottom = TestScene::kHeight;
  }

  bool open(void* parent) override {
    if (frame != nullptr) close();  // hosts may open twice
    AEffGUIEditor::open(parent);
    rect.bottom = TestScene::kHeight;
    frame = new MyFrame(CRect(0, 0, TestScene::kWidth, TestScene::kHeight), parent, this);
    if (!frame->isOpen()) {
      frame->forget();
      frame = nullptr;
      return false;
    }
    TestScene::build(frame, this);
    return true;
  }

  void close() override {
    if (frame != nullptr) frame->close();
    frame = nullptr;
    AEffGUIEditor::close();
  }

  void valueChanged(CControl* control) override {
    effect_->setParameterAutomated(control->getTag(), control->getValue());
    if (control->getTag() == TestScene::kResizeTag && control->getValue() == 1.0f &&
        frame != nullptr) {
      const int height =
          rect.bottom == TestScene::kHeight ? TestScene::kTallHeight : TestScene::kHeight;
      rect.bottom = static_cast<int16_t>(height);
      frame->setSize(TestScene::kWidth, height);
      static_cast<AudioEffectX*>(effect_)->sizeWindow(TestScene::kWidth, height);
    }
  }
};

class TestEffect : public AudioEffectX {
 public:
  explicit TestEffect(vst::HostCallback host) : AudioEffectX(host, 1, TestScene::kNumTags) {
    setUniqueID(vst::fourCC('Z', 'T', 'k', 't'));
    setNumInputs(2);
    setNumOutputs(2);
    setEditor(new TestEditor(this));
  }
  void setParameter(int32_t index, float value) override {
    if (index >= 0 && index < TestScene::kNumTags) values_[index] = value;
  }
  float getParameter(int32_t index) override {
    return index >= 0 && index < TestScene::kNumTags ? values_[index] : 0.0f;
  }
  void processReplacing(float** in, float** out, int32_t frames) override {
    for (int c = 0; c < 2; ++c)
      for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c][i];
  }

 private:
  float values_[TestScene::kNumTags] = {};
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
  return (new TestEffect(host))->getAeffect();
}
