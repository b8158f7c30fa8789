#pragma once

#include <cstdint>

class CFrame;

// What controls and the frame need of the editor that owns them.
class VSTGUIEditorInterface {
 public:
  virtual ~VSTGUIEditorInterface() = default;
  virtual void beginEdit(int32_t index) {}
  virtual void endEdit(int32_t index) {}
  virtual int32_t getKnobMode() const { return 0; }
  virtual CFrame* getFrame() const { return nullptr; }
};
