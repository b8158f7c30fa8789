/*
 * Runs the real effect against a stub host and opens its editor in a test window. open() must come
 * first, since every other method goes through the effect or window it creates. open() builds the
 * effect and editor, sets the sample rate, turns processing on and opens the editor in a 586 x 261
 * parent. play() then feeds sine blocks through processReplacing with an editor idle after each.
 * render() draws the frame offscreen, and capture() takes the window's pixels cut to the frame's
 * height.
 */
#include "tests/gui/editor/EditorScene.h"

#include <cmath>
#include <vector>

#include "core/Templete.h"
#include "gui/editor/TemepleteEditor.h"
#include "gui/toolkit/CFrame.h"
#include "tests/gui/editor/TestParentWindow.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// The stub host answers the version query with 2400 and returns 0 for every other opcode, so any
// size request from the editor is refused.
intptr_t VST_CALL host(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}
}  // namespace

EditorScene::EditorScene(const Tone& tone) : tone_(tone) {}

EditorScene::~EditorScene() {
  // effect_ is null when open() never ran. Closing the editor before the reset keeps the effect
  // alive while the editor tears down.
  if (effect_) effect_->dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
  effect_.reset();
}

bool EditorScene::open() {
  effect_ = std::make_unique<Templete>(host);
  editor_ = new TemepleteEditor(effect_.get(), effect_.get());
  effect_->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(tone_.rate));
  effect_->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  effect_->setParameter(0, 1.0f);  // Process on
  // 261 is the tallest strip layout, so every layout fits inside this window.
  parent_ = std::make_unique<TestParentWindow>(586, 261);
  // If the window is invalid, the && skips effEditOpen entirely.
  return parent_->isValid() &&
         effect_->dispatcher(vst::effEditOpen, 0, 0, parent_->handle(), 0.0f) == 1;
}

void EditorScene::set(int32_t index, float value) { effect_->setParameter(index, value); }

void EditorScene::play(int blocks) {
  // Each block is a hundredth of a second, so a 48000 Hz tone gives 480 frames per block.
  const size_t frames = static_cast<size_t>(tone_.rate / 100.0);
  std::vector<float> left(frames), right(frames);
  float* io[2] = {left.data(), right.data()};
  for (int block = 0; block < blocks; ++block) {
    // n_ is a member and is not reset, so the tone's phase carries on across play() calls.
    for (size_t i = 0; i < frames; ++i, ++n_) {
      const double t = static_cast<double>(n_) / tone_.rate;
      const double s = std::sin(2.0 * kPi * tone_.frequency * t);
      // The left gain swings between 1 - 2 * leftSwell and 1; with 0.2 that is 0.6 to 1.0. The
      // right channel is left unmodulated.
      const double swell = 1.0 - tone_.leftSwell + tone_.leftSwell * std::sin(2.0 * kPi * 1.3 * t);
      left[i] = static_cast<float>(tone_.leftLevel * swell * s);
      right[i] = static_cast<float>(tone_.rightLevel * s);
    }
    // The same buffers are passed as input and output, so the effect processes in place.
    effect_->processReplacing(io, io, static_cast<int32_t>(frames));
    idle();
  }
}

void EditorScene::idle() { effect_->dispatcher(vst::effEditIdle, 0, 0, nullptr, 0.0f); }

Image EditorScene::render(double scale) { return Image::render(editor_->getFrame(), scale); }

Image EditorScene::capture() {
  Image image;
  parent_->capture(&image.width, &image.height, &image.rgba);
  // The window can be taller than the frame. Setting the frame's height and shrinking the
  // row-major buffer drops the rows below it.
  image.height = static_cast<int32_t>(editor_->getFrame()->getHeight());
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  return image;
}
