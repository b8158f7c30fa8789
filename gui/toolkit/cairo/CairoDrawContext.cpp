/*
 * Wraps one cairo context over a surface it holds a reference to, and maps the toolkit's
 * device-level drawing calls (lines, rectangles, bitmaps) onto cairo paths. Clip and scale are
 * rebuilt from the toolkit's state whenever it reports a change, so the cairo state always mirrors
 * the base class. Stroke settings are applied again before each stroke rather than cached. Bitmaps
 * are either copied pixel for pixel or taken from a copy the bitmap filtered once, so drawing
 * never filters per frame.
 */
#include "gui/toolkit/cairo/CairoDrawContext.h"

#include <cmath>

#include "gui/toolkit/cairo/CairoBitmap.h"

namespace {

// Only image surfaces say how large they are; any other surface gets a fixed 32767-pixel square as
// its bounds.
CRect surfaceBounds(cairo_surface_t* surface) {
  if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
    return CRect(0, 0, cairo_image_surface_get_width(surface),
                 cairo_image_surface_get_height(surface));
  return CRect(0, 0, 32767, 32767);
}

}  // namespace

CairoDrawContext::CairoDrawContext(cairo_surface_t* surface)
    : CDrawContext(surfaceBounds(surface)),
      surface_(cairo_surface_reference(surface)),
      cr_(cairo_create(surface)) {}

CairoDrawContext::~CairoDrawContext() {
  // The context goes first so its drawing is complete before the surface is flushed for readers
  // outside cairo; the surface reference is then dropped by its owner.
  cr_.reset();
  cairo_surface_flush(surface_.get());
}

void CairoDrawContext::setSourceColor(const CColor& color) {
  const CColor c = effectiveColor(color);
  cairo_set_source_rgba(cr_.get(), c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CairoDrawContext::applyAntialias(bool antialias) {
  cairo_set_antialias(cr_.get(), antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

void CairoDrawContext::clipChanged() {
  const CRect& clip = getDeviceClip();
  // cairo_clip can only narrow the clip, so it is reset and built afresh from the device clip; the
  // new path drops any pending path so only the rectangle becomes the clip.
  cairo_reset_clip(cr_.get());
  cairo_new_path(cr_.get());
  cairo_rectangle(cr_.get(), clip.left, clip.top, clip.getWidth(), clip.getHeight());
  cairo_clip(cr_.get());
}

void CairoDrawContext::scaleChanged() {
  // Starting from identity makes the scale replace the last one rather than compound: scale 2
  // followed by 1.5 leaves 1.5, not 3.
  cairo_identity_matrix(cr_.get());
  cairo_scale(cr_.get(), getScale(), getScale());
}

void CairoDrawContext::applyStroke() {
  cairo_set_line_width(cr_.get(), getLineWidth());
  // Butt caps and miter joins end strokes exactly at their end points and corners.
  cairo_set_line_cap(cr_.get(), CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_.get(), CAIRO_LINE_JOIN_MITER);
  if (getLineStyle() == kLineOnOffDash) {
    // One dash length equal to the line width: on and off segments are the same length, e.g. 2
    // pixels on, 2 off for a width of 2.
    const double dash = getLineWidth();
    cairo_set_dash(cr_.get(), &dash, 1, 0);
  } else {
    cairo_set_dash(cr_.get(), nullptr, 0, 0);
  }
  applyAntialias(getDrawMode() == kAntiAliasing);
  setSourceColor(getFrameColor());
}

void CairoDrawContext::deviceLine(const CPoint& from, const CPoint& to) {
  applyStroke();
  cairo_new_path(cr_.get());
  cairo_move_to(cr_.get(), from.x, from.y);
  cairo_line_to(cr_.get(), to.x, to.y);
  cairo_stroke(cr_.get());
}

void CairoDrawContext::deviceRect(const CRect& rect, int32_t style) {
  // Filling comes first so that, for filled-and-stroked, the frame is drawn over the fill.
  if (style == kDrawFilled || style == kDrawFilledAndStroked) {
    applyAntialias(getDrawMode() == kAntiAliasing);
    setSourceColor(getFillColor());
    cairo_new_path(cr_.get());
    cairo_rectangle(cr_.get(), rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr_.get());
  }
  if (style == kDrawStroked || style == kDrawFilledAndStroked) {
    applyStroke();
    cairo_new_path(cr_.get());
    cairo_rectangle(cr_.get(), rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_stroke(cr_.get());
  }
}

void CairoDrawContext::deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect,
                                    const CPoint& offset, float alpha) {
  auto* image = dynamic_cast<CairoBitmap*>(bitmap);
  if (image == nullptr) return;
  // Wholly outside the clip (a meter's lamp while only its needle moved):
  // cairo would still set up a pass that draws nothing.
  const CRect& clip = getDeviceClip();
  if (rect.right <= clip.left || rect.left >= clip.right || rect.bottom <= clip.top ||
      rect.top >= clip.bottom)
    return;
  // Save and restore undo both the bitmap's clip rectangle and the identity matrix set below.
  cairo_save(cr_.get());
  cairo_new_path(cr_.get());
  cairo_rectangle(cr_.get(), rect.left, rect.top, rect.getWidth(), rect.getHeight());
  cairo_clip(cr_.get());
  // Pixel for pixel where the artwork is as fine as the screen; elsewhere
  // from a copy filtered once at the phase of the bitmap's origin on the
  // device, placed on whole device pixels.
  double x = rect.left - offset.x;
  double y = rect.top - offset.y;
  // The origin in device pixels, split into a whole part and a phase: at scale 1.5 an origin at
  // user x 3 lands on device 4.5, so wholeX is 4 and the phase 0.5.
  cairo_user_to_device(cr_.get(), &x, &y);
  const double wholeX = std::floor(x);
  const double wholeY = std::floor(y);
  const CairoSurface resampled = image->resampledFor(getScale(), x - wholeX, y - wholeY);
  if (resampled != nullptr) {
    // The clip set above stays in device space; only the matrix is dropped so the copy lands on
    // whole device pixels.
    cairo_identity_matrix(cr_.get());
    cairo_set_source_surface(cr_.get(), resampled.get(), wholeX, wholeY);
  } else {
    cairo_set_source_surface(cr_.get(), image->surfaceFor(getScale()), rect.left - offset.x,
                             rect.top - offset.y);
  }
  // Nearest filtering either way: the surface is already at device resolution, so any other filter
  // would blur it a second time.
  cairo_pattern_set_filter(cairo_get_source(cr_.get()), CAIRO_FILTER_NEAREST);
  // The draw's own alpha is combined with the context's global alpha.
  cairo_paint_with_alpha(cr_.get(), static_cast<double>(alpha * getGlobalAlpha()));
  cairo_restore(cr_.get());
}
