// The real effect with its editor open in a window of our own, fed with a
// tone: what the contact sheet and the manual's pictures are taken from.
#pragma once

#include <cstdint>
#include <memory>

#include "tests/gui/ImageCompare.h"

class Templete;
class TemepleteEditor;
class TestParentWindow;

class EditorScene {
 public:
  struct Tone {
    double rate;
    double frequency;
    double leftLevel;
    double rightLevel;
    double leftSwell;  // depth of a 1.3 Hz swell on the left, 0 for none
  };

  explicit EditorScene(const Tone& tone);
  ~EditorScene();
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  // Process on, the editor open at 586 x 261 at most.
  bool open();
  void set(int32_t index, float value);
  // `blocks` blocks of a hundredth of a second each, an editor idle after each.
  void play(int blocks);
  void idle();
  // The frame drawn offscreen.
  Image render(double scale = 1);
  // The window's picture, child windows (an open edit box) included.
  Image capture();
  TemepleteEditor* editor() const { return editor_; }

 private:
  Tone tone_;
  std::unique_ptr<Templete> effect_;
  TemepleteEditor* editor_ = nullptr;
  std::unique_ptr<TestParentWindow> parent_;
  long n_ = 0;
};
