#pragma once

#include <mutex>
#include <utility>

#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/cairo/CairoHandles.h"

// A decoded PNG as a cairo image surface (premultiplied ARGB, or RGB when
// every pixel is opaque), with its twice-as-fine version where there is one.
class CairoBitmap : public IPlatformBitmap {
 public:
  explicit CairoBitmap(CairoSurface surface) : surface_(std::move(surface)) {}

  int32_t getWidth() const override { return cairo_image_surface_get_width(surface_.get()); }
  int32_t getHeight() const override { return cairo_image_surface_get_height(surface_.get()); }
  cairo_surface_t* getSurface() const { return surface_.get(); }
  void setFinerPNG(const uint8_t* data, size_t size) override {
    finerData_ = data;
    finerSize_ = size;
  }
  // The finer version for drawing at `scale` device pixels per pixel above 1
  // (cairo's device scale says how fine), else the bitmap itself.
  cairo_surface_t* surfaceFor(double scale);
  // The bitmap filtered once to `scale` device pixels per pixel, where no
  // version is as fine as that, with its origin at (phaseX, phaseY) in its
  // first device pixel: a frame then copies it instead of filtering again,
  // sampled as a direct filtered draw would be. Null where a version
  // matches; the caller owns the reference.
  CairoSurface resampledFor(double scale, double phaseX, double phaseY);
  bool pixelsFor(double scale, BitmapPixels* out) override;
  // Only where drawn pixel for pixel: a filtered edge blends with what is under it.
  bool isOpaque(double scale) override {
    cairo_surface_t* surface = surfaceFor(scale);
    double sx = 1;
    double sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return sx == scale && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
  }

 private:
  CairoSurface surface_;
  const uint8_t* finerData_ = nullptr;
  size_t finerSize_ = 0;
  // Shared through the bitmap cache by editors that may idle on threads of their own.
  std::once_flag finerDecoded_;
  CairoSurface finer_;
  // A few scales and phases: a bitmap drawn at two places, or by two
  // editors at different scales, does not remake its copies every frame.
  struct Resampled {
    double scale = 0;
    double phaseX = 0;
    double phaseY = 0;
    CairoSurface surface;
  };
  static constexpr int kResampled = 4;
  std::mutex resampledLock_;
  Resampled resampled_[kResampled];
  int resampledNext_ = 0;
};
