#pragma once

#include <cstdint>

#include "gui/toolkit/CDrawContext.h"

// Draws into a buffer of premultiplied BGRA words in software, with no
// platform library: bitmaps at their own resolution, solid lines and
// rectangles. What it cannot draw as the platform's back end would (text,
// a bitmap that must be resampled, dashes) it leaves out and reports, so
// that the caller draws that pass with the platform's back end instead.
class RasterDrawContext : public CDrawContext {
 public:
  // `pixels` holds `height` rows of `width` words, `stride` words apart.
  RasterDrawContext(uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

  // False once something was left out since the context was made.
  bool complete() const { return complete_; }

 protected:
  void deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                    float alpha) override;
  void deviceLine(const CPoint& from, const CPoint& to) override;
  void deviceRect(const CRect& rect, int32_t style) override;
  bool deviceText() override;
  void clipChanged() override;

 private:
  struct Span {
    int32_t left, top, right, bottom;
  };
  // The device pixels whose centres lie in `r` (device units), within the clip.
  Span pixelsOf(double left, double top, double right, double bottom) const;
  // `color` over the pixel at (x, y) with `coverage` of it (0..1).
  void blend(int32_t x, int32_t y, const CColor& color, double coverage);
  // Fills the area between the rectangles `outer` and `inner` (device
  // units; `inner` may be empty) with `color`.
  void fillFrame(const CRect& outer, const CRect& inner, const CColor& color);

  uint32_t* pixels_;
  int32_t width_;
  int32_t height_;
  int32_t stride_;
  Span clip_{0, 0, 0, 0};
  bool complete_ = true;
};
