#include "gui/toolkit/cairo/CairoDrawContext.h"

#include "gui/toolkit/cairo/CairoBitmap.h"

namespace {

CRect surfaceBounds(cairo_surface_t* surface) {
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
    return CRect(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  return CRect(0, 0, 32767, 32767);
}

}  // namespace

CairoDrawContext::CairoDrawContext(cairo_surface_t* surface)
    : CDrawContext(surfaceBounds(surface)), surface_(cairo_surface_reference(surface)),
      cr_(cairo_create(surface)) {}

CairoDrawContext::~CairoDrawContext() {
  cairo_destroy(cr_);
  cairo_surface_flush(surface_);
  cairo_surface_destroy(surface_);
}

void CairoDrawContext::setSourceColor(const CColor& color) {
  const CColor c = effectiveColor(color);
  cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CairoDrawContext::applyAntialias(bool antialias) {
  cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

void CairoDrawContext::clipChanged() {
  const CRect& clip = getDeviceClip();
  cairo_reset_clip(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, clip.left, clip.top, clip.getWidth(), clip.getHeight());
  cairo_clip(cr_);
}

void CairoDrawContext::applyStroke() {
  cairo_set_line_width(cr_, getLineWidth());
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  if (getLineStyle() == kLineOnOffDash) {
    const double dash = getLineWidth();
    cairo_set_dash(cr_, &dash, 1, 0);
  } else {
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
  applyAntialias(getDrawMode() == kAntiAliasing);
  setSourceColor(getFrameColor());
}

void CairoDrawContext::deviceLine(const CPoint& from, const CPoint& to) {
  applyStroke();
  cairo_new_path(cr_);
  cairo_move_to(cr_, from.x, from.y);
  cairo_line_to(cr_, to.x, to.y);
  cairo_stroke(cr_);
}

void CairoDrawContext::deviceRect(const CRect& rect, int32_t style) {
  if (style == kDrawFilled || style == kDrawFilledAndStroked) {
    applyAntialias(getDrawMode() == kAntiAliasing);
    setSourceColor(getFillColor());
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr_);
  }
  if (style == kDrawStroked || style == kDrawFilledAndStroked) {
    applyStroke();
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_stroke(cr_);
  }
}

void CairoDrawContext::deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect,
                                    const CPoint& offset, float alpha) {
  auto* image = dynamic_cast<CairoBitmap*>(bitmap);
  if (image == nullptr) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.left, rect.top, rect.getWidth(), rect.getHeight());
  cairo_clip(cr_);
  cairo_set_source_surface(cr_, image->getSurface(), rect.left - offset.x, rect.top - offset.y);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_paint_with_alpha(cr_, static_cast<double>(alpha * getGlobalAlpha()));
  cairo_restore(cr_);
}
