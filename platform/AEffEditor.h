// The editor side of a VST 2.4 effect: what the dispatcher forwards to.
// The toolkit's editor binding derives from this.
#pragma once

#include <cstdint>

#include "platform/Vst24.h"

class AudioEffect;

struct VstKeyCode {
  int32_t character;
  uint8_t virt;
  uint8_t modifier;
};

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect) : effect_(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual bool getRect(vst::ERect** rect) {
    if (rect != nullptr) *rect = nullptr;
    return false;
  }
  virtual bool open(void* parent) {
    systemWindow_ = parent;
    return false;
  }
  virtual void close() { systemWindow_ = nullptr; }
  virtual bool isOpen() const { return systemWindow_ != nullptr; }
  virtual void idle() {}
  virtual bool onKeyDown(VstKeyCode& key) { return false; }
  virtual bool onKeyUp(VstKeyCode& key) { return false; }
  virtual bool setKnobMode(int32_t mode) { return false; }
  // The host's scale factor for the window (1 = 100 %); false when the
  // editor does not scale.
  virtual bool setScaleFactor(float factor) { return false; }

  // Every parameter change of the effect reaches the editor, open or not.
  virtual void setParameter(int32_t index, float value) {}

  AudioEffect* getEffect() const { return effect_; }

 protected:
  AudioEffect* effect_;
  void* systemWindow_ = nullptr;
};
