#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/IPlatformBitmap.h"

// Draws into a buffer of premultiplied BGRA words in software, with no
// platform library: bitmaps (pixel for pixel, or filtered where they grow or
// shrink by up to 2x), solid lines and rectangles. What it cannot draw as the
// platform's back end would (text, dashes, a bitmap shrunk further) it leaves
// out and reports, so that the caller draws that pass with the platform's
// back end instead.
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
  // `source` with its top left at device (originX, originY), `perDevice` of
  // its pixels to a device pixel, filtered into `span` with `k` (0..255).
  void resample(const BitmapPixels& source, double originX, double originY, double perDevice,
                Span span, uint32_t k);

  // Where each device column or row samples the bitmap: up to three source
  // pixels (clamped to its edges) and weights that sum to 256.
  struct Taps {
    int32_t index[3];
    uint32_t weight[3];
  };
  // Kept between draws so that resampling allocates only as a wider bitmap
  // first needs it.
  std::vector<Taps> columns_;
  std::vector<uint64_t> filteredRow_;

  uint32_t* pixels_;
  int32_t width_;
  int32_t height_;
  int32_t stride_;
  Span clip_{0, 0, 0, 0};
  bool complete_ = true;
};
