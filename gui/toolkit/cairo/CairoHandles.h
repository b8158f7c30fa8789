/*
 * Unique pointers that each own one cairo reference and call the matching destroy function when
 * reset or destroyed.
 */
#pragma once

#include <cairo.h>

#include <memory>

// Owners of one reference of a cairo object, given back when they go.
template <class T, void (*Destroy)(T*)>
struct CairoDestroy {
  // The destroy function is a template argument, so each owner type carries no state of its own.
  void operator()(T* object) const { Destroy(object); }
};

using CairoSurface =
    std::unique_ptr<cairo_surface_t, CairoDestroy<cairo_surface_t, cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, CairoDestroy<cairo_t, cairo_destroy>>;
using CairoFontFace =
    std::unique_ptr<cairo_font_face_t, CairoDestroy<cairo_font_face_t, cairo_font_face_destroy>>;
using CairoFontOptions =
    std::unique_ptr<cairo_font_options_t,
                    CairoDestroy<cairo_font_options_t, cairo_font_options_destroy>>;
using CairoScaledFont =
    std::unique_ptr<cairo_scaled_font_t,
                    CairoDestroy<cairo_scaled_font_t, cairo_scaled_font_destroy>>;
