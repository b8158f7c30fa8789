#include "gui/strips/StripLabelSafeEditor.h"

#include "gui/strips/StripLabelEditor.h"

namespace {

// Strip bitmaps by meter (VU, RMS, PPM); the collapsed ones are shared
// with the filters strip.
constexpr int32_t kCollapsedBitmap[kMeterTypeCount] = {40100, 41100, 42100};
constexpr int32_t kExpandedBitmap[kMeterTypeCount] = {34000, 34100, 34200};

}  // namespace

StripLabelSafeEditor::StripLabelSafeEditor(CControlListener* editor, EditorModel* effect)
    : editor_(editor), effect_(effect) {}

StripLabelSafeEditor::~StripLabelSafeEditor() { close(); }

void StripLabelSafeEditor::open(CFrame* frame) {
  variants_.build(frame, kCollapsedBitmap, kExpandedBitmap,
                  [this] { return new StripLabelEditor(editor_, effect_); });
}

void StripLabelSafeEditor::close() { variants_.closeAll(); }

void StripLabelSafeEditor::showExpanded(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, true);
}

void StripLabelSafeEditor::showCollapsed(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, false);
}

void StripLabelSafeEditor::setParameter(int32_t index, float value) {
  variants_.setParameter(index, value);
}

void StripLabelSafeEditor::valueChanged(CControl* control) { variants_.valueChanged(control); }

void StripLabelSafeEditor::idle() {
  if (variants_.isCollapsed()) return;
  if (auto* v = static_cast<StripLabelEditor*>(variants_.expandedOfShownMeter())) v->idle();
}

void StripLabelSafeEditor::linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms,
                                          CHelpHintLabel* ppm) {
  variants_.linkHintLabels(vu, rms, ppm);
}
