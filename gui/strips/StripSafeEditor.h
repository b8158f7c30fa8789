#pragma once

#include <cstdint>
#include <functional>

#include "base/MeterType.h"
#include "gui/strips/StripVariants.h"
#include "gui/toolkit/CRect.h"

class CControl;
class CControlListener;
class CFrame;
class CHelpHintLabel;
class EditorModel;

// Owns the six variants of one strip (expanded and collapsed for each meter
// skin) and shows one at a time, where the editor lays it out. The filters
// and the label strip differ only in their bitmaps and their variant.
class StripSafeEditor {
 public:
  using Bitmaps = int32_t[kMeterTypeCount];

  virtual ~StripSafeEditor();
  StripSafeEditor(const StripSafeEditor&) = delete;
  StripSafeEditor& operator=(const StripSafeEditor&) = delete;

  // Builds the six variants into `frame`; none is attached until a show.
  virtual void open(CFrame* frame);
  virtual void close();
  virtual void showExpanded(const CPoint& position, MeterType meter);
  virtual void showCollapsed(const CPoint& position, MeterType meter);
  virtual void setParameter(int32_t index, float value);
  virtual void valueChanged(CControl* control);

  // The hint lines of the VU, RMS and PPM panels.
  void linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms, CHelpHintLabel* ppm);
  const StripVariants& variants() const { return variants_; }

 protected:
  // Each meter's collapsed and expanded bitmap (resource ids, kept by
  // reference: static tables); `make` builds one variant.
  StripSafeEditor(const Bitmaps& collapsed, const Bitmaps& expanded,
                  std::function<StripEditor*()> make);

 private:
  const Bitmaps& collapsed_;
  const Bitmaps& expanded_;
  std::function<StripEditor*()> make_;
  StripVariants variants_;
};
