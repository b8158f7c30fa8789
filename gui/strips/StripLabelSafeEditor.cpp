#include "gui/strips/StripLabelSafeEditor.h"

#include "gui/strips/StripLabelEditor.h"

namespace {

// Strip bitmaps by meter (VU, RMS, PPM); the collapsed ones are shared
// with the filters strip.
constexpr StripSafeEditor::Bitmaps kCollapsedBitmap = {40100, 41100, 42100};
constexpr StripSafeEditor::Bitmaps kExpandedBitmap = {34000, 34100, 34200};

}  // namespace

StripLabelSafeEditor::StripLabelSafeEditor(CControlListener* editor, EditorModel* effect)
    : StripSafeEditor(kCollapsedBitmap, kExpandedBitmap,
                      [editor, effect] { return new StripLabelEditor(editor, effect); }) {}

void StripLabelSafeEditor::idle() {
  const StripVariants& v = variants();
  if (v.isCollapsed()) return;
  if (auto* shown = static_cast<StripLabelEditor*>(v.expandedOfShownMeter())) shown->idle();
}
