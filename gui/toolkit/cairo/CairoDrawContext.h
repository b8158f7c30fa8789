#pragma once

#include <cairo.h>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/cairo/CairoHandles.h"

// Draws with cairo into any cairo surface (image back buffers and offscreen
// images); coordinates map to surface pixels through the context's scale,
// so lines and text are drawn at the surface's own resolution.
class CairoDrawContext : public CDrawContext {
 public:
  explicit CairoDrawContext(cairo_surface_t* surface);
  ~CairoDrawContext() override;

  cairo_t* getCairo() const { return cr_.get(); }
  cairo_surface_t* getSurface() const { return surface_.get(); }
  // Sets the source colour with the global alpha applied.
  void setSourceColor(const CColor& color);
  void applyAntialias(bool antialias);

 protected:
  void deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect, const CPoint& offset,
                    float alpha) override;
  void deviceLine(const CPoint& from, const CPoint& to) override;
  void deviceRect(const CRect& rect, int32_t style) override;
  void clipChanged() override;
  void scaleChanged() override;

 private:
  void applyStroke();

  CairoSurface surface_;
  CairoContext cr_;
};
