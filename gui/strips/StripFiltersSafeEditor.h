#pragma once

#include "gui/strips/StripSafeEditor.h"

// The six filters strips.
class StripFiltersSafeEditor : public StripSafeEditor {
 public:
  // `editor` listens to every control of every variant.
  StripFiltersSafeEditor(CControlListener* editor, EditorModel* effect);

  // Process on (>= 0.5) or off: the filter controls act or grey out.
  virtual void setProcessState(float value);
};
