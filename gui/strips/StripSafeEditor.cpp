#include "gui/strips/StripSafeEditor.h"

#include <utility>

StripSafeEditor::StripSafeEditor(const Bitmaps& collapsed, const Bitmaps& expanded,
                                 std::function<StripEditor*()> make)
    : collapsed_(collapsed), expanded_(expanded), make_(std::move(make)) {}

StripSafeEditor::~StripSafeEditor() { close(); }

void StripSafeEditor::open(CFrame* frame) { variants_.build(frame, collapsed_, expanded_, make_); }

void StripSafeEditor::close() { variants_.closeAll(); }

void StripSafeEditor::showExpanded(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, true);
}

void StripSafeEditor::showCollapsed(const CPoint& position, MeterType meter) {
  variants_.show(position, meter, false);
}

void StripSafeEditor::setParameter(int32_t index, float value) {
  variants_.setParameter(index, value);
}

void StripSafeEditor::valueChanged(CControl* control) { variants_.valueChanged(control); }

void StripSafeEditor::linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms, CHelpHintLabel* ppm) {
  variants_.linkHintLabels(vu, rms, ppm);
}
