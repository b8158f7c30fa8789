#include "tests/gui/meters/NeedleProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/toolkit/CResourceStore.h"

CColor pixelAt(const Image& image, int32_t x, int32_t y) {
  const uint8_t* p = image.at(x, y);
  return CColor(p[0], p[1], p[2], p[3]);
}

int32_t colorDistance(const CColor& a, const CColor& b) {
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

NeedleFind findNeedle(const Image& with, std::initializer_list<const Image*> without,
                      const CRect& area, const CPoint& pivot) {
  double sx = 0, sy = 0, sw = 0, sr = 0;
  NeedleFind found;
  for (auto y = static_cast<int32_t>(area.top); y < static_cast<int32_t>(area.bottom); ++y) {
    for (auto x = static_cast<int32_t>(area.left); x < static_cast<int32_t>(area.right); ++x) {
      const CColor a = pixelAt(with, x, y);
      int32_t gain = 255;
      for (const Image* other : without)
        gain = std::min(gain, colorDistance(a, pixelAt(*other, x, y)));
      if (gain <= 24) continue;
      // Pixel centres; the needle runs through pivot + 0.5.
      const double dx = x - pivot.x;
      const double dy = pivot.y - y;
      sx += gain * dx;
      sy += gain * dy;
      sr += gain * std::hypot(dx, dy);
      sw += gain;
      ++found.pixels;
    }
  }
  if (sw > 0) {
    found.degrees = std::atan2(sy, sx) * 180.0 / 3.14159265358979323846;
    found.meanRadius = sr / sw;
  }
  return found;
}

int32_t changedPixels(const Image& a, const Image& b, const CRect& area, int32_t threshold) {
  int32_t n = 0;
  for (auto y = static_cast<int32_t>(area.top); y < static_cast<int32_t>(area.bottom); ++y)
    for (auto x = static_cast<int32_t>(area.left); x < static_cast<int32_t>(area.right); ++x)
      n += colorDistance(pixelAt(a, x, y), pixelAt(b, x, y)) > threshold ? 1 : 0;
  return n;
}

Image resourceImage(int32_t id) {
  CResourceStore::Blob blob;
  if (!CResourceStore::find(id, "PNG", &blob)) return Image();
  return Image::fromPNGData(std::vector<uint8_t>(blob.data, blob.data + blob.size));
}

bool showsBitmap(const Image& image, const CRect& area, const Image& source, int32_t sx, int32_t sy,
                 int32_t threshold) {
  int32_t compared = 0;
  for (auto y = static_cast<int32_t>(area.top); y < static_cast<int32_t>(area.bottom); ++y) {
    for (auto x = static_cast<int32_t>(area.left); x < static_cast<int32_t>(area.right); ++x) {
      const int32_t u = sx + x - static_cast<int32_t>(area.left);
      const int32_t v = sy + y - static_cast<int32_t>(area.top);
      if (u < 0 || v < 0 || u >= source.width || v >= source.height) return false;
      const uint8_t* s = source.at(u, v);
      // Blend the source over black as the opaque image does not tell us
      // what lay under a translucent source pixel; only opaque ones count.
      if (s[3] != 255) continue;
      if (colorDistance(pixelAt(image, x, y), CColor(s[0], s[1], s[2])) > threshold) return false;
      ++compared;
    }
  }
  return compared > 0;
}
