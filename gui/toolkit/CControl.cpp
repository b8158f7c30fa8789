/*
 * Keeps a control's value inside min..max, maps it to and from 0..1, and reports changes to a
 * listener and edit gestures to the frame's editor by tag. Nested beginEdit/endEdit calls are
 * counted, so the editor only hears the outermost pair; commitStep wraps a single change in such a
 * pair. Dirtiness also covers a value that differs from the one saved when the control was last
 * marked clean.
 */
#include "gui/toolkit/CControl.h"

#include <cstring>

#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/VSTGUIEditorInterface.h"

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener_(listener), tag_(tag) {
  if (background != nullptr) setBackground(background);
}

void CControl::setValue(float value) {
  value_ = value < min_ ? min_ : (value > max_ ? max_ : value);
}

void CControl::setValueNormalized(float value) {
  value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  // Example: min 20, max 100 and a normalized 0.25 give 20 + 0.25 * 80 = 40.
  setValue(min_ + value * getRange());
}

float CControl::getValueNormalized() const {
  // A zero range gives 0 instead of dividing by zero.
  return getRange() == 0.0f ? 0.0f : (value_ - min_) / getRange();
}

void CControl::bounceValue() {
  if (value_ > max_) value_ = max_;
  if (value_ < min_) value_ = min_;
}

void CControl::valueChanged() {
  if (listener_ != nullptr) listener_->valueChanged(this);
}

void CControl::beginEdit() {
  // Post-increment: only the call that raises the count from 0 reaches the editor.
  if (editing_++ != 0) return;
  CFrame* frame = getFrame();
  if (frame != nullptr && frame->getEditor() != nullptr) frame->getEditor()->beginEdit(tag_);
}

void CControl::endEdit() {
  // An endEdit with no open gesture is ignored, so the count never goes below 0.
  if (editing_ == 0 || --editing_ != 0) return;
  CFrame* frame = getFrame();
  if (frame != nullptr && frame->getEditor() != nullptr) frame->getEditor()->endEdit(tag_);
}

void CControl::commitStep(float before) {
  if (value_ == before) return;
  invalid();
  beginEdit();
  valueChanged();
  endEdit();
}

bool CControl::isDirty() const { return CView::isDirty() || value_ != oldValue_; }

void CControl::setDirty(bool dirty) {
  CView::setDirty(dirty);
  // Marking clean records the current value, so isDirty stays false until the value moves again.
  if (!dirty) oldValue_ = value_;
}

bool CControl::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CControl") == 0) ||
         CView::isTypeOf(className);
}
