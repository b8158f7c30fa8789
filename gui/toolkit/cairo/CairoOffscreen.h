/*
 * Offscreen context over one image surface, drawn through a cairo context made for it; endDraw
 * flushes so the pixels can be read.
 */
#pragma once

#include <cairo.h>

#include "gui/toolkit/COffscreenContext.h"
#include "gui/toolkit/cairo/CairoDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"

class CairoOffscreen : public COffscreenContext {
 public:
  CairoOffscreen(int32_t width, int32_t height);
  ~CairoOffscreen() override;
  CairoOffscreen(const CairoOffscreen&) = delete;
  CairoOffscreen& operator=(const CairoOffscreen&) = delete;

  CDrawContext* getDrawContext() override { return context_; }
  void beginDraw() override {}
  void endDraw() override { cairo_surface_flush(surface_.get()); }
  int32_t getWidth() const override { return cairo_image_surface_get_width(surface_.get()); }
  int32_t getHeight() const override { return cairo_image_surface_get_height(surface_.get()); }
  bool getPixels(std::vector<uint8_t>* rgba) override;
  bool writePNG(const char* path) override;

 private:
  CairoSurface surface_;
  CairoDrawContext* context_;
};
