// manual_shots OUTDIR: the pictures of the user manual, one PNG per view the
// manual describes, rendered offscreen from the real editor fed with a
// test tone. Starts an X server of its own when DISPLAY is not set.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Templete.h"
#include "gui/editor/TemepleteEditor.h"
#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/toolkit/CFrame.h"
#include "platform/Registry.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/editor/TestDisplay.h"
#include "tests/gui/editor/TestParentWindow.h"

namespace {

intptr_t VST_CALL host(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class Scene {
 public:
  bool open() {
    effect_ = std::make_unique<Templete>(host);
    editor_ = new TemepleteEditor(effect_.get());
    effect_->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect_->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    effect_->setParameter(0, 1.0f);
    parent_ = std::make_unique<TestParentWindow>(586, 261);
    return parent_->isValid() &&
           effect_->dispatcher(vst::effEditOpen, 0, 0, parent_->handle(), 0.0f) == 1;
  }
  ~Scene() {
    if (effect_) effect_->dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
    effect_.reset();
  }
  void set(int32_t index, float value) { effect_->setParameter(index, value); }
  // Half a second of programme-like tone, louder on the left, so that both
  // needles and the hold markers stand at different places.
  void play() {
    std::vector<float> left(480), right(480);
    float* io[2] = {left.data(), right.data()};
    for (int block = 0; block < 50; ++block) {
      for (size_t i = 0; i < left.size(); ++i, ++n_) {
        const double t = static_cast<double>(n_) / 48000.0;
        const double s = std::sin(2.0 * M_PI * 1000.0 * t);
        const double swell = 0.75 + 0.25 * std::sin(2.0 * M_PI * 1.3 * t);
        left[i] = static_cast<float>(0.12 * swell * s);
        right[i] = static_cast<float>(0.07 * s);
      }
      effect_->processReplacing(io, io, static_cast<int32_t>(left.size()));
      effect_->dispatcher(vst::effEditIdle, 0, 0, nullptr, 0.0f);
    }
  }
  Image render() { return Image::render(editor_->getFrame()); }
  TemepleteEditor* editor() const { return editor_; }

 private:
  std::unique_ptr<Templete> effect_;
  TemepleteEditor* editor_ = nullptr;
  std::unique_ptr<TestParentWindow> parent_;
  long n_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: manual_shots OUTDIR\n");
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr && !TestDisplay::start()) {
    std::fprintf(stderr, "manual_shots: no X display and no Xvfb\n");
    return 1;
  }
  // Keep the run's meter settings out of the user's store.
  char store[] = "/tmp/morvane-shots-XXXXXX";
  if (mkdtemp(store) != nullptr) registry::setStoreRoot(store);

  Scene scene;
  if (!scene.open()) {
    std::fprintf(stderr, "manual_shots: the editor did not open\n");
    return 1;
  }
  const std::string dir = argv[1];
  bool ok = true;
  auto save = [&](const std::string& name) {
    if (!scene.render().writePNG(dir + "/" + name)) {
      std::fprintf(stderr, "manual_shots: cannot write %s\n", name.c_str());
      ok = false;
    }
  };
  const char* meters[] = {"vu", "rms", "ppm"};
  scene.set(5, 1.0f);  // hold markers on
  for (int m = 0; m < 3; ++m) {
    scene.set(3, m * 0.5f);
    scene.set(6, 0.0f);
    scene.play();
    save(std::string(meters[m]) + "-front.png");
    BackPanel* back = scene.editor()->panel(m)->getBackPanel();
    if (back != nullptr) {
      back->show();
      scene.play();
      save(std::string(meters[m]) + "-back.png");
      back->hide();
    }
  }
  scene.set(3, 0.0f);
  const struct {
    float filters, label;
    const char* name;
  } strips[] = {
      {0, 0, "strips-collapsed.png"},
      {1, 0, "strip-filters.png"},
      {0, 1, "strip-label.png"},
      {1, 1, "strips-both.png"},
  };
  scene.set(6, 1.0f);
  scene.set(8, 1.0f);  // filters in, so the strip is not greyed
  for (const auto& s : strips) {
    scene.set(7, s.filters);
    scene.set(15, s.label);
    scene.play();
    save(s.name);
  }
  return ok ? 0 : 1;
}
