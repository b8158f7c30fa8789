#include "gui/strips/StripVariants.h"

#include <utility>

#include "gui/strips/StripEditor.h"
#include "gui/toolkit/CBitmap.h"

StripVariants::~StripVariants() { closeAll(); }

void StripVariants::build(CFrame* frame, const int32_t (&collapsedBitmaps)[kMeterTypeCount],
                          const int32_t (&expandedBitmaps)[kMeterTypeCount],
                          const std::function<StripEditor*()>& make) {
  closeAll();
  for (MeterType m : kMeterTypes) {
    const int i = static_cast<int>(m);
    for (bool expanded : {false, true}) {
      const auto bitmap = makeOwned<CBitmap>(expanded ? expandedBitmaps[i] : collapsedBitmaps[i]);
      SharedPointer<StripEditor> variant(make(), false);
      variant->open(frame, bitmap->isLoaded() ? bitmap.get() : nullptr, expanded);
      set(m, expanded, std::move(variant));
    }
  }
}

void StripVariants::set(MeterType meter, bool expanded, SharedPointer<StripEditor> variant) {
  if (!isMeterType(static_cast<int32_t>(meter))) return;
  SharedPointer<StripEditor>& slot = variants_[static_cast<int>(meter)][expanded ? 1 : 0];
  if (slot && slot.get() != variant.get()) slot->close();
  slot = std::move(variant);
}

StripEditor* StripVariants::get(MeterType meter, bool expanded) const {
  if (!isMeterType(static_cast<int32_t>(meter))) return nullptr;
  return variants_[static_cast<int>(meter)][expanded ? 1 : 0].get();
}

void StripVariants::show(const CPoint& position, MeterType meter, bool expanded) {
  collapsed_ = !expanded;
  shown_ = true;
  meter_ = meter;
  for (MeterType m : kMeterTypes)
    for (bool e : {false, true})
      if (StripEditor* v = get(m, e)) v->hide();
  if (StripEditor* v = get(meter, expanded)) v->showAt(position);
}

StripEditor* StripVariants::current() const { return shown_ ? get(meter_, !collapsed_) : nullptr; }

StripEditor* StripVariants::expandedOfShownMeter() const {
  return shown_ ? get(meter_, true) : nullptr;
}

void StripVariants::setParameter(int32_t index, float value) {
  forEach([&](StripEditor* v) { v->setParameter(index, value); });
}

void StripVariants::valueChanged(CControl* control) {
  if (StripEditor* v = current()) v->valueChanged(control);
}

void StripVariants::linkHintLabels(CHelpHintLabel* vu, CHelpHintLabel* rms, CHelpHintLabel* ppm) {
  CHelpHintLabel* labels[kMeterTypeCount] = {vu, rms, ppm};
  for (MeterType m : kMeterTypes)
    for (bool e : {false, true})
      if (StripEditor* v = get(m, e)) v->setHintLabel(labels[static_cast<int>(m)]);
}

void StripVariants::closeAll() {
  forEach([](StripEditor* v) { v->close(); });
  for (auto& meter : variants_)
    for (auto& v : meter) v = nullptr;
  shown_ = false;
  collapsed_ = true;
}
