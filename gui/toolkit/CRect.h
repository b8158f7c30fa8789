/*
 * A rectangle stored as four edges, with helpers to move, resize, test and combine rectangles in
 * place. Each mutator returns the rectangle for chaining. Containment is half-open; overlap counts
 * shared edges.
 */
#pragma once

#include <algorithm>

#include "gui/toolkit/CPoint.h"

// Two corners; right and bottom lie outside the rectangle.
struct CRect {
  CCoord left = 0;
  CCoord top = 0;
  CCoord right = 0;
  CCoord bottom = 0;

  CRect() = default;
  CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
  CRect(const CPoint& origin, CCoord width, CCoord height)
      : left(origin.x), top(origin.y), right(origin.x + width), bottom(origin.y + height) {}

  CCoord getWidth() const { return right - left; }
  CCoord getHeight() const { return bottom - top; }
  CPoint getTopLeft() const { return {left, top}; }
  CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
  // Zero or negative width or height counts as empty.
  bool isEmpty() const { return right <= left || bottom <= top; }

  CRect& offset(CCoord dx, CCoord dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  // Moves the top-left corner to (x, y) and keeps the size.
  CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
  // Shrinks every side: (0,0,10,10) inset by (2,2) becomes (2,2,8,8); negative amounts grow it, as
  // extend does.
  CRect& inset(CCoord dx, CCoord dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
  }
  CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
  CRect& setWidth(CCoord w) {
    right = left + w;
    return *this;
  }
  CRect& setHeight(CCoord h) {
    bottom = top + h;
    return *this;
  }

  bool pointInside(const CPoint& p) const {
    // Half-open: a point with x equal to right or y equal to bottom is outside.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  // Rectangles that only touch count as overlapping.
  bool rectOverlap(const CRect& o) const {
    return right >= o.left && left <= o.right && bottom >= o.top && top <= o.bottom;
  }
  // Intersects with o; disjoint rectangles collapse to zero size rather than inverted edges.
  CRect& bound(const CRect& o) {
    left = std::max(left, o.left);
    top = std::max(top, o.top);
    // Example: (0,0,10,10) bound by (20,0,30,10) gets left 20 and right max(20, min(10,30)) = 20,
    // width 0.
    right = std::max(left, std::min(right, o.right));
    bottom = std::max(top, std::min(bottom, o.bottom));
    return *this;
  }
  CRect& unite(const CRect& o) {
    // Empty rectangles add nothing; an empty receiver takes o whole.
    if (o.isEmpty()) return *this;
    if (isEmpty()) return *this = o;
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
    return *this;
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const CRect& o) const { return !(*this == o); }
};
