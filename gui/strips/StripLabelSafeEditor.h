#pragma once

#include "gui/strips/StripSafeEditor.h"

// The six label strips.
class StripLabelSafeEditor : public StripSafeEditor {
 public:
  // `editor` listens to every control of every variant.
  StripLabelSafeEditor(CControlListener* editor, EditorModel* effect);

  // Runs the tape label's animation while its text is being edited.
  virtual void idle();
};
