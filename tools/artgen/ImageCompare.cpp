#include "tools/artgen/ImageCompare.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

ImageCompare::Result ImageCompare::compare(cairo_surface_t* a, cairo_surface_t* b) {
  Result r{false, 0.0, 0.0};
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b) || w == 0 ||
      h == 0)
    return r;
  r.sameSize = true;
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  const bool alphaA = cairo_image_surface_get_format(a) == CAIRO_FORMAT_ARGB32;
  const bool alphaB = cairo_image_surface_get_format(b) == CAIRO_FORMAT_ARGB32;
  double sum = 0;
  long changed = 0;
  for (int y = 0; y < h; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * sa);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * sb);
    for (int x = 0; x < w; ++x) {
      // RGB24 surfaces leave the alpha byte undefined: read it as opaque.
      const std::uint32_t ca = alphaA ? ra[x] : (ra[x] | 0xFF000000u);
      const std::uint32_t cb = alphaB ? rb[x] : (rb[x] | 0xFF000000u);
      int worst = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((ca >> shift) & 0xFF) -
                               static_cast<int>((cb >> shift) & 0xFF));
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > 48) ++changed;
    }
  }
  r.meanDifference = sum / (4.0 * w * h);
  r.changedFraction = static_cast<double>(changed) / (static_cast<double>(w) * h);
  return r;
}

bool ImageCompare::acceptable(const Result& r) {
  return r.sameSize && r.meanDifference < 1.0 && r.changedFraction < 0.005;
}

std::string ImageCompare::describe(const Result& r) {
  if (!r.sameSize) return "size differs";
  char text[96];
  std::snprintf(text, sizeof text, "mean difference %.3f, %.3f %% of pixels changed",
                r.meanDifference, 100.0 * r.changedFraction);
  return text;
}
