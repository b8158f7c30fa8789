// What needs repainting, as a few rectangles rather than one: two needles
// apart from each other repaint two thin strips, not all that lies between.
// Bounded, so that adding never allocates and painting stays a few calls.
#pragma once

#include <array>
#include <cstddef>

#include "gui/toolkit/CRect.h"

class InvalidRegion {
 public:
  static constexpr size_t kCapacity = 8;

  bool isEmpty() const { return count_ == 0; }
  size_t size() const { return count_; }
  const CRect* begin() const { return rects_.data(); }
  const CRect* end() const { return rects_.data() + count_; }
  // The smallest rectangle holding every one (empty when none).
  const CRect& bounds() const { return bounds_; }

  // Rectangles that overlap or touch are kept as one; once full, the new
  // one joins the rectangle it enlarges least.
  void add(const CRect& rect) {
    if (rect.isEmpty()) return;
    CRect r(rect);
    for (size_t i = 0; i < count_;) {
      if (rects_[i].rectOverlap(r)) {
        r.unite(rects_[i]);
        removeAt(i);
        i = 0;  // the larger one may now reach others
      } else {
        ++i;
      }
    }
    if (count_ == kCapacity) {
      size_t best = 0;
      double growth = -1;
      for (size_t i = 0; i < count_; ++i) {
        CRect u(rects_[i]);
        u.unite(r);
        const double g = area(u) - area(rects_[i]);
        if (growth < 0 || g < growth) {
          growth = g;
          best = i;
        }
      }
      r.unite(rects_[best]);
      removeAt(best);
      add(r);
      return;
    }
    rects_[count_++] = r;
    bounds_.unite(r);
  }

  // Forgets the rectangles that lie wholly inside `painted`.
  void removeWithin(const CRect& painted) {
    for (size_t i = 0; i < count_;) {
      const CRect& r = rects_[i];
      if (r.left >= painted.left && r.top >= painted.top && r.right <= painted.right &&
          r.bottom <= painted.bottom)
        removeAt(i);
      else
        ++i;
    }
  }

  void clear() {
    count_ = 0;
    bounds_ = CRect();
  }

 private:
  static double area(const CRect& r) { return r.getWidth() * r.getHeight(); }
  void removeAt(size_t i) {
    rects_[i] = rects_[--count_];
    bounds_ = CRect();
    for (size_t k = 0; k < count_; ++k) bounds_.unite(rects_[k]);
  }

  std::array<CRect, kCapacity> rects_{};
  size_t count_ = 0;
  CRect bounds_;
};
