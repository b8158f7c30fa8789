/*
 * Rasterises lines, rectangles and bitmaps into a caller-owned buffer of premultiplied 32-bit
 * pixels with alpha in the top byte, scaling logical coordinates by the context's scale. Every
 * shape works on a span of whole device pixels cut to clip_, which clipChanged rebuilds from the
 * device clip. Coverage is exact with antialiasing and by pixel centre otherwise; it scales a
 * premultiplied colour that blend composites with the over operator. Bitmaps are copied directly
 * when aligned 1:1 and otherwise filtered in two passes. Text, dashed lines and bitmaps without
 * readable pixels or shrunk past half clear complete_ instead of drawing.
 */
#include "gui/toolkit/RasterDrawContext.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/IPlatformBitmap.h"

namespace {

struct Vec {
  double x, y;
};

// a * x + b * y + c >= 0.
struct HalfPlane {
  double a, b, c;
  double at(const Vec& p) const { return a * p.x + b * p.y + c; }
};

// The area of the unit square at (x, y) inside all four half-planes.
double clippedArea(double x, double y, const HalfPlane (&planes)[4]) {
  // Twelve slots per buffer: clipping a convex polygon by one half-plane adds at most one vertex,
  // so at most eight arise from the square.
  Vec buffers[2][12];
  Vec* in = buffers[0];
  Vec* out = buffers[1];
  int count = 4;
  in[0] = {x, y};
  in[1] = {x + 1, y};
  in[2] = {x + 1, y + 1};
  in[3] = {x, y + 1};
  for (const HalfPlane& h : planes) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const Vec& p = in[i];
      const Vec& q = in[(i + 1) % count];
      // Sutherland–Hodgman clipping: inside vertices are kept, and each edge that changes side
      // adds the point where the signed distance reaches 0, at fraction t along it.
      const double fp = h.at(p);
      const double fq = h.at(q);
      if (fp >= 0) out[kept++] = p;
      if ((fp >= 0) != (fq >= 0)) {
        const double t = fp / (fp - fq);
        out[kept++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      }
    }
    count = kept;
    std::swap(in, out);
    // Fewer than three vertices enclose no area.
    if (count < 3) return 0;
  }
  // Shoelace formula over the clipped polygon.
  double twice = 0;
  for (int i = 0; i < count; ++i) {
    const Vec& p = in[i];
    const Vec& q = in[(i + 1) % count];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) / 2;
}

// The length of [lo, hi) inside [p, p + 1).
double overlap(double lo, double hi, double p) {
  // With lo 2.25, hi 5 and p 2, this gives 0.75.
  return std::max(0.0, std::min(hi, p + 1) - std::max(lo, p));
}

// Tolerates rounding in scaled coordinates such as 0.1 * 10.
bool isWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

// Rounded v / 255 for products of two bytes: 65025 gives 255, and 32640 gives 128.
uint32_t div255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Premultiplied `src` scaled by `k` (0..255) over `dst`.
uint32_t over(uint32_t src, uint32_t k, uint32_t dst) {
  // k scales all four channels, alpha included, so the colour stays premultiplied.
  if (k != 255) {
    src = div255((src >> 24) * k) << 24 | div255((src >> 16 & 0xff) * k) << 16 |
          div255((src >> 8 & 0xff) * k) << 8 | div255((src & 0xff) * k);
  }
  const uint32_t keep = 255 - (src >> 24);
  // A fully opaque source replaces the destination.
  if (keep == 0) return src;
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (src >> shift & 0xff) + div255((dst >> shift & 0xff) * keep);
    result |= std::min<uint32_t>(c, 255) << shift;
  }
  return result;
}

}  // namespace

RasterDrawContext::RasterDrawContext(uint32_t* pixels, int32_t width, int32_t height,
                                     int32_t stride)
    : CDrawContext(CRect(0, 0, width, height)),
      pixels_(pixels),
      width_(width),
      height_(height),
      stride_(stride) {
  // Builds the initial clip span from the context's starting clip.
  clipChanged();
}

RasterDrawContext::Span RasterDrawContext::pixelsOf(double left, double top, double right,
                                                    double bottom) const {
  // Pixels whose centres lie inside, as an aliased clip has them.
  auto first = [](double edge) { return static_cast<int32_t>(std::ceil(edge - 0.5 - 1e-9)); };
  // Half-open: a pixel is in when its centre lies at or after the first edge and before the
  // second. A left edge of 2.5 starts at pixel 2, and a right edge of 2.5 ends before pixel 2.
  Span s{first(left), first(top), first(right), first(bottom)};
  s.left = std::max(s.left, clip_.left);
  s.top = std::max(s.top, clip_.top);
  s.right = std::min(s.right, clip_.right);
  s.bottom = std::min(s.bottom, clip_.bottom);
  return s;
}

void RasterDrawContext::clipChanged() {
  const CRect& c = getDeviceClip();
  const double s = getScale();
  // Set to the whole buffer first because pixelsOf clamps to clip_, so the device clip is then cut
  // to the buffer.
  clip_ = Span{0, 0, width_, height_};
  clip_ = pixelsOf(c.left * s, c.top * s, c.right * s, c.bottom * s);
}

bool RasterDrawContext::deviceText() {
  // Text is not rasterised here; complete_ records that the picture lacks it.
  complete_ = false;
  return false;
}

void RasterDrawContext::blend(int32_t x, int32_t y, const CColor& color, double coverage) {
  // Coverage 0.5 gives k 128.
  const auto k = static_cast<uint32_t>(std::lround(std::clamp(coverage, 0.0, 1.0) * 255));
  if (k == 0) return;
  // The colour premultiplied by its own alpha.
  const uint32_t a = color.alpha;
  const uint32_t src =
      a << 24 | div255(color.red * a) << 16 | div255(color.green * a) << 8 | div255(color.blue * a);
  // Callers pass only coordinates from spans built by pixelsOf, which stay inside the buffer.
  uint32_t& p = pixels_[static_cast<size_t>(y) * stride_ + x];
  p = over(src, k, p);
}

void RasterDrawContext::deviceLine(const CPoint& from, const CPoint& to) {
  if (getLineStyle() != kLineSolid) {
    complete_ = false;
    return;
  }
  const double s = getScale();
  const Vec p0{from.x * s, from.y * s};
  const double dx = to.x * s - p0.x;
  const double dy = to.y * s - p0.y;
  const double length = std::hypot(dx, dy);
  const double half = getLineWidth() * s / 2;
  // Butt caps: a line of no length covers nothing.
  if (!(length > 0) || !(half > 0)) return;
  // d is the unit direction and n its normal; u measures along the line and v across it.
  const Vec d{dx / length, dy / length};
  const Vec n{-d.y, d.x};
  // The line's rectangle: 0 <= u <= length along it, |v| <= half across.
  const HalfPlane planes[4] = {
      {d.x, d.y, -(d.x * p0.x + d.y * p0.y)},
      {-d.x, -d.y, d.x * p0.x + d.y * p0.y + length},
      {n.x, n.y, -(n.x * p0.x + n.y * p0.y) + half},
      {-n.x, -n.y, n.x * p0.x + n.y * p0.y + half},
  };
  // The endpoints are widened by the half width projected on each axis. The extra pixel is margin,
  // and pixels found outside are dropped by the tests below.
  const double reachX = std::fabs(n.x) * half;
  const double reachY = std::fabs(n.y) * half;
  const Span span = pixelsOf(std::floor(std::min(p0.x, p0.x + dx) - reachX),
                             std::floor(std::min(p0.y, p0.y + dy) - reachY),
                             std::ceil(std::max(p0.x, p0.x + dx) + reachX) + 1,
                             std::ceil(std::max(p0.y, p0.y + dy) + reachY) + 1);
  const CColor color = effectiveColor(getFrameColor());
  const bool smooth = getDrawMode() == kAntiAliasing;
  // How far a unit square reaches from its centre along the line and across it.
  const double reach = (std::fabs(d.x) + std::fabs(d.y)) / 2;
  for (int32_t y = span.top; y < span.bottom; ++y) {
    for (int32_t x = span.left; x < span.right; ++x) {
      const Vec c{x + 0.5 - p0.x, y + 0.5 - p0.y};
      const double u = c.x * d.x + c.y * d.y;
      const double v = c.x * n.x + c.y * n.y;
      if (!smooth) {
        // Aliased drawing lights a pixel whose centre lies in the line's rectangle.
        if (u >= 0 && u < length && std::fabs(v) < half) blend(x, y, color, 1);
        continue;
      }
      // For a horizontal line reach is 0.5: a pixel whose centre is 0.5 or more beyond an edge
      // misses, one 0.5 inside every edge is fully covered, and the rest get their exact clipped
      // area.
      if (u <= -reach || u >= length + reach || std::fabs(v) >= half + reach) continue;
      if (u >= reach && u <= length - reach && std::fabs(v) <= half - reach) {
        blend(x, y, color, 1);
        continue;
      }
      blend(x, y, color, clippedArea(x, y, planes));
    }
  }
}

void RasterDrawContext::fillFrame(const CRect& outer, const CRect& inner, const CColor& color) {
  // Spans the pixels touched by outer, plus one pixel of margin.
  const Span span = pixelsOf(std::floor(outer.left), std::floor(outer.top),
                             std::ceil(outer.right) + 1, std::ceil(outer.bottom) + 1);
  const bool smooth = getDrawMode() == kAntiAliasing;
  const bool hollow = !inner.isEmpty();
  for (int32_t y = span.top; y < span.bottom; ++y) {
    const double cy = y + 0.5;
    for (int32_t x = span.left; x < span.right; ++x) {
      double coverage;
      if (smooth) {
        // The pixel's area inside outer minus its area inside inner, which lies within outer. An
        // outer left edge of 2.25 gives pixel 2 a coverage of 0.75 on that side.
        coverage = overlap(outer.left, outer.right, x) * overlap(outer.top, outer.bottom, y);
        if (hollow)
          coverage -= overlap(inner.left, inner.right, x) * overlap(inner.top, inner.bottom, y);
      } else {
        const double cx = x + 0.5;
        auto holds = [cx, cy](const CRect& r) {
          return cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom;
        };
        // Aliased drawing uses the centre rule, and the hole is taken out only when inner is not
        // empty.
        coverage = holds(outer) && !(hollow && holds(inner)) ? 1 : 0;
      }
      blend(x, y, color, coverage);
    }
  }
}

void RasterDrawContext::deviceRect(const CRect& rect, int32_t style) {
  const double s = getScale();
  const CRect r(rect.left * s, rect.top * s, rect.right * s, rect.bottom * s);
  // The fill goes first so that the stroke lands on top.
  if (style == kDrawFilled || style == kDrawFilledAndStroked)
    fillFrame(r, CRect(), effectiveColor(getFillColor()));
  if (style == kDrawStroked || style == kDrawFilledAndStroked) {
    // A dashed stroke after a fill leaves the fill drawn and marks the picture incomplete.
    if (getLineStyle() != kLineSolid) {
      complete_ = false;
      return;
    }
    // The stroke straddles the edges; its corners are square.
    const double half = getLineWidth() * s / 2;
    if (!(half > 0)) return;
    // At scale 1, a rect of 10..20 with width 2 gives outer 9..21 and inner 11..19, painted as the
    // ring between them.
    CRect outer(r);
    outer.extend(half, half);
    CRect inner(r);
    inner.inset(half, half);
    fillFrame(outer, inner, effectiveColor(getFrameColor()));
  }
}

void RasterDrawContext::deviceBitmap(IPlatformBitmap* bitmap, const CRect& rect,
                                     const CPoint& offset, float alpha) {
  BitmapPixels source;
  const double s = getScale();
  // A back end without readable pixels leaves the bitmap undrawn and the picture incomplete.
  if (!bitmap->pixelsFor(s, &source) || source.data == nullptr || source.fineness <= 0 ||
      source.width <= 0 || source.height <= 0) {
    complete_ = false;
    return;
  }
  // Source pixels to a device pixel: past 2 the filter would need more taps
  // than it has, and the platform's back end draws it instead.
  const double perDevice = source.fineness / s;
  if (perDevice > 2 + 1e-9) {
    complete_ = false;
    return;
  }
  // The bitmap is placed so that `offset` inside it lands on rect's top-left, then cut to rect.
  CRect dest(rect.left - offset.x, rect.top - offset.y, rect.left - offset.x + bitmap->getWidth(),
             rect.top - offset.y + bitmap->getHeight());
  dest.bound(rect);
  if (dest.isEmpty()) return;
  const double originX = (rect.left - offset.x) * s;
  const double originY = (rect.top - offset.y) * s;
  Span span = pixelsOf(dest.left * s, dest.top * s, dest.right * s, dest.bottom * s);
  // The bitmap's alpha times the context's global alpha, as 0..255.
  const auto k = static_cast<uint32_t>(
      std::lround(std::clamp(static_cast<double>(alpha) * getGlobalAlpha(), 0.0, 1.0) * 255));
  if (k == 0 || span.left >= span.right || span.top >= span.bottom) return;
  // Bitmaps that are not one source pixel per device pixel, or that do not sit on whole device
  // pixels, go through the filter.
  if (source.fineness != s || !isWhole(originX) || !isWhole(originY)) {
    resample(source, originX, originY, perDevice, span, k);
    return;
  }
  const auto ox = static_cast<int32_t>(std::lround(originX));
  const auto oy = static_cast<int32_t>(std::lround(originY));
  span.left = std::max(span.left, ox);
  span.top = std::max(span.top, oy);
  // The direct path cuts the span to the bitmap's own extent, since nothing here repeats edge
  // pixels.
  span.right = std::min(span.right, ox + source.width);
  span.bottom = std::min(span.bottom, oy + source.height);
  for (int32_t y = span.top; y < span.bottom; ++y) {
    // Shifted by -ox so that from[x] is source column x - ox.
    const uint32_t* from = source.data + static_cast<size_t>(y - oy) * source.stride - ox;
    uint32_t* to = pixels_ + static_cast<size_t>(y) * stride_;
    if (source.opaque && k == 255) {
      // The copy forces alpha to 255.
      for (int32_t x = span.left; x < span.right; ++x) to[x] = from[x] | 0xff000000u;
    } else {
      for (int32_t x = span.left; x < span.right; ++x) to[x] = over(from[x], k, to[x]);
    }
  }
}

namespace {

// The source pixels a device pixel centred at `centre` (in source pixels)
// takes, as a box `width` wide over them: 1 wide is linear interpolation, and
// a box as wide as a device pixel averages the area it covers where the
// bitmap shrinks.
void tapsAt(double centre, double width, int32_t size, int32_t (&index)[3], uint32_t (&weight)[3]) {
  // With centre 0.25 and width 1, the box is -0.25..0.75, giving weight 64 to pixel -1 (clamped to
  // 0) and 192 to pixel 0. A box at most 2 wide never touches more than three pixels.
  const double lo = centre - width / 2;
  const double hi = centre + width / 2;
  const auto first = static_cast<int32_t>(std::floor(lo));
  int32_t sum = 0;
  int largest = 0;
  for (int j = 0; j < 3; ++j) {
    const int32_t i = first + j;
    // The part of the box over pixel i, as a fraction of the box width.
    const double share = std::max(0.0, std::min(hi, i + 1.0) - std::max(lo, double(i))) / width;
    weight[j] = static_cast<uint32_t>(std::lround(share * 256));
    sum += static_cast<int32_t>(weight[j]);
    if (weight[j] > weight[largest]) largest = j;
    // Past the edges the edge pixel repeats, as the platform's back end has it.
    index[j] = std::clamp(i, 0, size - 1);
  }
  // Rounding can leave the sum off 256; the difference goes to the largest weight so that every
  // filter sums to exactly 256.
  weight[largest] = static_cast<uint32_t>(static_cast<int32_t>(weight[largest]) + 256 - sum);
}

// The filter's width in source pixels: linear interpolation unless the bitmap
// shrinks to three quarters or less, where cairo's good filter starts averaging.
double filterWidth(double perDevice) { return perDevice > 4.0 / 3 - 1e-9 ? perDevice : 1; }

}  // namespace

void RasterDrawContext::resample(const BitmapPixels& source, double originX, double originY,
                                 double perDevice, Span span, uint32_t k) {
  // Box width: 1 for interpolation, or perDevice when the bitmap shrinks enough.
  const double width = filterWidth(perDevice);
  const auto columns = static_cast<size_t>(span.right - span.left);
  // columns_ only grows and is reused across calls.
  if (columns_.size() < columns) columns_.resize(columns);
  int32_t lo = source.width;
  int32_t hi = -1;
  // Linear interpolation never needs a third tap.
  int across = 2;
  // Horizontal taps are worked out once per column for every row; lo and hi bound the source
  // columns that any column reads.
  for (size_t i = 0; i < columns; ++i) {
    Taps& t = columns_[i];
    const double x = static_cast<double>(span.left + static_cast<int32_t>(i));
    tapsAt((x + 0.5 - originX) * perDevice, width, source.width, t.index, t.weight);
    for (int j = 0; j < 3; ++j) {
      lo = std::min(lo, t.index[j]);
      hi = std::max(hi, t.index[j]);
    }
    // A non-zero third weight appears only with a box wider than one pixel.
    if (t.weight[2] != 0) across = 3;
  }
  // Each source column of the span filtered down the rows, as blue and red,
  // then green and alpha, in 32-bit lanes.
  const auto used = static_cast<size_t>(hi - lo + 1);
  // Two 64-bit words per source column between lo and hi.
  if (filteredRow_.size() < 2 * used) filteredRow_.resize(2 * used);
  uint64_t* filtered = filteredRow_.data();
  // Opaque pixels at full alpha are stored rather than blended.
  const bool copy = source.opaque && k == 255;
  for (int32_t y = span.top; y < span.bottom; ++y) {
    Taps row;
    tapsAt((y + 0.5 - originY) * perDevice, width, source.height, row.index, row.weight);
    const uint32_t* lines[3];
    int taps = 0;
    // Rows with zero weight are dropped, packing the remaining lines and weights to the front.
    for (int j = 0; j < 3; ++j)
      if (row.weight[j] != 0) {
        lines[taps] = source.data + static_cast<size_t>(row.index[j]) * source.stride;
        row.weight[taps++] = row.weight[j];
      }
    for (int32_t sx = lo; sx <= hi; ++sx) {
      uint32_t rb = 0;
      uint32_t ga = 0;
      for (int j = 0; j < taps; ++j) {
        const uint32_t p = lines[j][sx];
        // Each 16-bit lane stays below 255 * 256.
        rb += (p & 0x00ff00ffu) * row.weight[j];
        ga += (p >> 8 & 0x00ff00ffu) * row.weight[j];
      }
      uint64_t* f = filtered + 2 * static_cast<size_t>(sx - lo);
      // Spread into 64-bit words with lanes at bits 0 and 32, so the second pass's products cannot
      // carry from one lane into the other.
      f[0] = (rb & 0xffffu) | static_cast<uint64_t>(rb >> 16) << 32;
      f[1] = (ga & 0xffffu) | static_cast<uint64_t>(ga >> 16) << 32;
    }
    uint32_t* to = pixels_ + static_cast<size_t>(y) * stride_;
    for (size_t i = 0; i < columns; ++i) {
      const Taps& t = columns_[i];
      // Lanes reach 255 * 256 * 256: well inside 32 bits.
      uint64_t rb = 0x0000800000008000u;
      uint64_t ga = 0x0000800000008000u;
      for (int j = 0; j < across; ++j) {
        const uint64_t* f = filtered + 2 * static_cast<size_t>(t.index[j] - lo);
        rb += f[0] * t.weight[j];
        ga += f[1] * t.weight[j];
      }
      // The 0x8000 in each lane rounds the division by 65536 that the shifts perform: blue comes
      // from rb's low lane, green from ga's low lane, red from rb's high lane and alpha from ga's
      // high lane.
      const auto pixel = static_cast<uint32_t>((rb >> 16 & 0xff) | (ga >> 8 & 0xff00) |
                                               (rb >> 32 & 0xff0000) | (ga >> 24 & 0xff000000u));
      uint32_t& out = to[span.left + static_cast<int32_t>(i)];
      // A fully transparent result leaves the destination as it is.
      if (copy)
        out = pixel | 0xff000000u;
      else if (pixel != 0)
        out = over(pixel, k, out);
    }
  }
}
