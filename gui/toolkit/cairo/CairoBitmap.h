#pragma once

#include <cairo.h>

#include "gui/toolkit/IPlatformBitmap.h"

// A decoded PNG as a cairo image surface (premultiplied ARGB).
class CairoBitmap : public IPlatformBitmap {
 public:
  explicit CairoBitmap(cairo_surface_t* surface) : surface_(surface) {}
  ~CairoBitmap() override { cairo_surface_destroy(surface_); }
  CairoBitmap(const CairoBitmap&) = delete;
  CairoBitmap& operator=(const CairoBitmap&) = delete;

  int32_t getWidth() const override { return cairo_image_surface_get_width(surface_); }
  int32_t getHeight() const override { return cairo_image_surface_get_height(surface_); }
  cairo_surface_t* getSurface() const { return surface_; }

 private:
  cairo_surface_t* surface_;
};
