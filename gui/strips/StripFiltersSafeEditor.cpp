#include "gui/strips/StripFiltersSafeEditor.h"

#include "gui/strips/StripFiltersEditor.h"

namespace {

// Strip bitmaps by meter (VU, RMS, PPM); the collapsed ones are shared
// with the label strip.
constexpr int32_t kCollapsedBitmap[kMeterTypeCount] = {40100, 41100, 42100};
constexpr int32_t kExpandedBitmap[kMeterTypeCount] = {31000, 31100, 31200};

}  // namespace

StripFiltersSafeEditor::StripFiltersSafeEditor(CControlListener* editor, EditorModel* effect)
    : editor_(editor), effect_(effect) {}

StripFiltersSafeEditor::~StripFiltersSafeEditor() { close(); }

void StripFiltersSafeEditor::open(CFrame* frame) {
  variants_.build(frame, kCollapsedBitmap, kExpandedBitmap,
                  [this] { return new StripFiltersEditor(editor_, effect_); });
}

void StripFiltersSafeEditor::close() { variants_.closeAll(); }

void StripFiltersSafeEditor::showExpanded(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, true);
}

void StripFiltersSafeEditor::showCollapsed(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, false);
}

void StripFiltersSafeEditor::setParameter(int32_t index, float value) {
  variants_.setParameter(index, value);
}

void StripFiltersSafeEditor::valueChanged(CControl* control) { variants_.valueChanged(control); }

void StripFiltersSafeEditor::setProcessState(float value) {
  variants_.forEach(
      [value](StripEditor* v) { static_cast<StripFiltersEditor*>(v)->setProcessState(value); });
}

void StripFiltersSafeEditor::linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms,
                                            CHelpHintLabel* ppm) {
  variants_.linkHintLabels(vu, rms, ppm);
}
