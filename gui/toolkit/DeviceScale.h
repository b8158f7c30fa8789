// Frame pixels to a window's device pixels at a scale: the one mapping every
// platform frame uses.
#pragma once

#include <algorithm>
#include <cmath>

#include "gui/toolkit/CRect.h"

namespace devicescale {

// At least one device pixel.
inline long length(CCoord logical, double scale) {
  return std::max(1L, std::lround(logical * scale));
}

// Rounded out to whole device pixels, within a frame of `frameSize`.
inline CRect toDevice(const CRect& logical, double scale, const CRect& frameSize) {
  // A hair under a whole pixel is that pixel: 1/3 * 3 must not reach into the next.
  constexpr double kSlack = 1e-9;
  CRect r(std::floor(logical.left * scale + kSlack), std::floor(logical.top * scale + kSlack),
          std::ceil(logical.right * scale - kSlack), std::ceil(logical.bottom * scale - kSlack));
  r.bound(CRect(0, 0, length(frameSize.getWidth(), scale), length(frameSize.getHeight(), scale)));
  return r;
}

}  // namespace devicescale
