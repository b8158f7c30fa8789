#pragma once

#include <cstdint>

#include "gui/toolkit/CView.h"

class CControlListener;

// A view with a value between min and max that reports changes to a listener.
class CControl : public CView {
 public:
  CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
           CBitmap* background = nullptr);

  // Clamps; tells nobody (the changed value makes the control dirty).
  virtual void setValue(float value);
  float getValue() const { return value_; }
  virtual void setValueNormalized(float value);
  float getValueNormalized() const;
  virtual void setMin(float value) { min_ = value; }
  float getMin() const { return min_; }
  virtual void setMax(float value) { max_ = value; }
  float getMax() const { return max_; }
  float getRange() const { return max_ - min_; }
  virtual void setDefaultValue(float value) { defaultValue_ = value; }
  float getDefaultValue() const { return defaultValue_; }
  void setOldValue(float value) { oldValue_ = value; }
  float getOldValue() const { return oldValue_; }
  void setWheelInc(float increment) { wheelInc_ = increment; }
  float getWheelInc() const { return wheelInc_; }

  // Clamps the value to min..max.
  virtual void bounceValue();
  // Calls the listener.
  virtual void valueChanged();
  // Nested edits count; the outermost pair goes to the editor.
  virtual void beginEdit();
  virtual void endEdit();
  bool isEditing() const { return editing_ > 0; }
  // After a step the host sees no drag around (a wheel notch): redraws and
  // reports it as one whole gesture, if it moved the value from `before`.
  void commitStep(float before);

  void setListener(CControlListener* listener) { listener_ = listener; }
  CControlListener* getListener() const { return listener_; }
  void setTag(int32_t tag) { tag_ = tag; }
  int32_t getTag() const { return tag_; }

  // Also dirty while the value differs from the one last drawn.
  bool isDirty() const override;
  void setDirty(bool dirty = true) override;

  bool isTypeOf(const char* className) const override;

 protected:
  float value_ = 0.0f;
  float oldValue_ = 1.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  float defaultValue_ = 0.5f;
  float wheelInc_ = 0.1f;

 private:
  CControlListener* listener_;
  int32_t tag_;
  int32_t editing_ = 0;
};
