#pragma once

#include <cstdint>
#include <functional>

#include "base/MeterType.h"
#include "gui/strips/StripEditor.h"
#include "gui/toolkit/CRect.h"
#include "gui/toolkit/SharedPointer.h"

class CControl;
class CFrame;
class CHelpHintLabel;

// The six variants of one strip (expanded and collapsed for each meter
// skin) and which of them is on screen. Both strip
// switchers forward through it, in the orders their callers rely on.
class StripVariants {
 public:
  StripVariants() = default;
  ~StripVariants();
  StripVariants(const StripVariants&) = delete;
  StripVariants& operator=(const StripVariants&) = delete;

  // Closes what was there, then builds the six in the order collapsed and
  // expanded VU, RMS, PPM, each with its strip bitmap (by resource id,
  // collapsed and expanded per meter), loading one bitmap at a time.
  void build(CFrame* frame, const int32_t (&collapsedBitmaps)[kMeterTypeCount],
             const int32_t (&expandedBitmaps)[kMeterTypeCount],
             const std::function<StripEditor*()>& make);
  // Replaces (and closes) a variant already there.
  void set(MeterType meter, bool expanded, SharedPointer<StripEditor> variant);
  StripEditor* get(MeterType meter, bool expanded) const;

  // Hides all six, then shows the one asked for (none for a value that is no meter).
  void show(const CPoint& position, MeterType meter, bool expanded);
  // The variant the meter and collapsed flag name; null before the first show.
  StripEditor* current() const;
  MeterType getMeter() const { return meter_; }
  // The shown meter's expanded variant, null before the first show.
  StripEditor* expandedOfShownMeter() const;
  bool isCollapsed() const { return collapsed_; }

  // Every variant, shown or not: expanded before collapsed, VU, RMS, PPM.
  template <class F>
  void forEach(F f) const {
    for (MeterType m : kMeterTypes)
      for (bool expanded : {true, false})
        if (StripEditor* v = get(m, expanded)) f(v);
  }
  void setParameter(int32_t index, float value);
  void valueChanged(CControl* control);
  // Each meter's two variants write into that meter panel's hint line.
  void linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms, CHelpHintLabel* ppm);
  // Closes and lets go of all six; nothing is shown afterwards.
  void closeAll();

 private:
  SharedPointer<StripEditor> variants_[kMeterTypeCount][2];  // [meter][expanded]
  bool shown_ = false;
  MeterType meter_ = MeterType::kVU;
  bool collapsed_ = true;
};
