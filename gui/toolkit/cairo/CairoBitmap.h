#pragma once

#include <utility>

#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/cairo/CairoHandles.h"

// A decoded PNG as a cairo image surface (premultiplied ARGB, or RGB when
// every pixel is opaque).
class CairoBitmap : public IPlatformBitmap {
 public:
  explicit CairoBitmap(CairoSurface surface) : surface_(std::move(surface)) {}

  int32_t getWidth() const override { return cairo_image_surface_get_width(surface_.get()); }
  int32_t getHeight() const override { return cairo_image_surface_get_height(surface_.get()); }
  cairo_surface_t* getSurface() const { return surface_.get(); }

 private:
  CairoSurface surface_;
};
