#include "gui/strips/StripFiltersSafeEditor.h"

#include "gui/strips/StripFiltersEditor.h"

namespace {

// Strip bitmaps by meter (VU, RMS, PPM); the collapsed ones are shared
// with the label strip.
constexpr StripSafeEditor::Bitmaps kCollapsedBitmap = {40100, 41100, 42100};
constexpr StripSafeEditor::Bitmaps kExpandedBitmap = {31000, 31100, 31200};

}  // namespace

StripFiltersSafeEditor::StripFiltersSafeEditor(CControlListener* editor, EditorModel* effect)
    : StripSafeEditor(kCollapsedBitmap, kExpandedBitmap,
                      [editor, effect] { return new StripFiltersEditor(editor, effect); }) {}

void StripFiltersSafeEditor::setProcessState(float value) {
  variants().forEach(
      [value](StripEditor* v) { static_cast<StripFiltersEditor*>(v)->setProcessState(value); });
}
