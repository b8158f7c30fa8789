/*
 * An Image is width x height RGBA bytes, row after row, and at returns a pointer to the four bytes
 * of one pixel. Reading a PNG decodes it into a platform bitmap, draws that into an offscreen
 * context of the same size and reads the pixels back. Writing repaints each pixel into an
 * offscreen context and has it encode the file. render draws a frame at a scale. compareImages
 * counts the pixels whose largest colour difference exceeds a threshold inside a rectangle.
 */
#include "tests/gui/ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/COffscreenContext.h"

Image Image::fromPNGData(const std::vector<uint8_t>& data) {
  Image image;
  IPlatformBitmap* decoded = IPlatformBitmap::createFromPNG(data.data(), data.size());
  if (decoded == nullptr) return image;
  // The CBitmap takes the decoded platform bitmap, and forget releases both together. A failed
  // decode or a failed offscreen context leaves the image empty, with width 0.
  auto* bitmap = new CBitmap(decoded);
  const int32_t w = static_cast<int32_t>(bitmap->getWidth());
  const int32_t h = static_cast<int32_t>(bitmap->getHeight());
  auto offscreen = COffscreenContext::create(w, h);
  if (offscreen) {
    offscreen->beginDraw();
    bitmap->draw(offscreen->getDrawContext(), CRect(0, 0, w, h));
    offscreen->endDraw();
    image.width = w;
    image.height = h;
    offscreen->getPixels(&image.rgba);
  }
  bitmap->forget();
  return image;
}

Image Image::readPNG(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Image();
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromPNGData(data);
}

// Alpha is painted along with colour, so the written file keeps each pixel's alpha byte.
bool Image::writePNG(const std::string& path) const {
  auto offscreen = COffscreenContext::create(width, height);
  if (!offscreen) return false;
  // Draw pixel by pixel is slow but these images are small.
  offscreen->beginDraw();
  CDrawContext* c = offscreen->getDrawContext();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = at(x, y);
      c->setFillColor(CColor(p[0], p[1], p[2], p[3]));
      c->drawRect(CRect(x, y, x + 1, y + 1), kDrawFilled);
    }
  }
  offscreen->endDraw();
  return offscreen->writePNG(path.c_str());
}

Image Image::render(CFrame* frame, double scale) {
  Image image;
  const CRect size = frame->getViewSize();
  // The pixel size is the frame size times the scale, rounded. For example, 200 x 100 at 1.5 gives
  // 300 x 150.
  auto offscreen =
      COffscreenContext::create(static_cast<int32_t>(std::lround(size.getWidth() * scale)),
                                static_cast<int32_t>(std::lround(size.getHeight() * scale)));
  if (!offscreen) return image;
  offscreen->beginDraw();
  // The scale is set on the context before drawing, so the frame draws its whole view size in its
  // own units.
  offscreen->getDrawContext()->setScale(scale);
  frame->drawInvalid(offscreen->getDrawContext(), size);
  offscreen->endDraw();
  image.width = offscreen->getWidth();
  image.height = offscreen->getHeight();
  offscreen->getPixels(&image.rgba);
  return image;
}

ImageDiff compareImages(const Image& a, const Image& b, int32_t threshold, const CRect& area) {
  ImageDiff diff;
  // Images of different sizes compare as one pixel that differs by 255, so fraction reports a
  // mismatch.
  if (a.width != b.width || a.height != b.height) {
    diff.differing = diff.pixels = 1;
    diff.maxDelta = 255;
    return diff;
  }
  // The area is clamped to the image, so a rectangle that reaches past an edge compares only the
  // pixels that exist.
  const int32_t x0 = std::max<int32_t>(0, static_cast<int32_t>(area.left));
  const int32_t y0 = std::max<int32_t>(0, static_cast<int32_t>(area.top));
  const int32_t x1 = std::min<int32_t>(a.width, static_cast<int32_t>(area.right));
  const int32_t y1 = std::min<int32_t>(a.height, static_cast<int32_t>(area.bottom));
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      int32_t delta = 0;
      // The delta is the largest of the red, green and blue differences, and alpha is ignored. A
      // pixel counts only when its delta is strictly above the threshold. With threshold 2,
      // channel differences of 1, 3 and 0 give delta 3, and the pixel counts.
      for (int c = 0; c < 3; ++c) delta = std::max(delta, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
      ++diff.pixels;
      diff.maxDelta = std::max(diff.maxDelta, delta);
      if (delta > threshold) ++diff.differing;
    }
  }
  return diff;
}
