#include "gui/controls/CZTKHintControl.h"

#include "gui/controls/CHelpHintLabel.h"

void CZTKHintControl::showHint(int32_t tag, float value, int zone) {
  if (hintLabel_ != nullptr) hintLabel_->showHint(tag, value, zone);
}

void CZTKHintControl::clearHint() {
  if (hintLabel_ != nullptr) hintLabel_->clearHint();
}
