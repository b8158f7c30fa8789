#pragma once

#include <cstdint>

class CHelpHintLabel;

// Mix-in: a control that explains itself in the panel's hint line. The label
// belongs to the panel; the control only points at it.
class CZTKHintControl {
 public:
  virtual ~CZTKHintControl() = default;

  void setHintLabel(CHelpHintLabel* label) { hintLabel_ = label; }
  CHelpHintLabel* getHintLabel() const { return hintLabel_; }

  // zone: only the meter selector uses it (0 left arrow, 1 right arrow, 2 middle).
  void showHint(int32_t tag, float value, int zone = 0);
  void clearHint();

 private:
  CHelpHintLabel* hintLabel_ = nullptr;
};
