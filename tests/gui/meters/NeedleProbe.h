// Finds a needle in a rendered image and measures its angle, without
// asking the needle law: the needle is what differs from every render of
// the same scene with that needle elsewhere (or not drawn).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "gui/toolkit/CColor.h"
#include "gui/toolkit/CPoint.h"
#include "gui/toolkit/CRect.h"
#include "tests/gui/ImageCompare.h"

struct NeedleFind {
  double degrees = 0;  // counter-clockwise from the pivot's right-hand horizontal
  int32_t pixels = 0;  // pixels attributed to the needle
  double meanRadius = 0;
};

// Pixels of `area` where `with` differs from each of `without`: give two
// renders with the needle at two other places (or one with it hidden).
NeedleFind findNeedle(const Image& with, std::initializer_list<const Image*> without,
                      const CRect& area, const CPoint& pivot);

// Pixels of `area` that differ by more than `threshold` in any channel.
int32_t changedPixels(const Image& a, const Image& b, const CRect& area, int32_t threshold = 24);

// The pixel at (x, y) as a colour.
CColor pixelAt(const Image& image, int32_t x, int32_t y);

// Distance between two colours (largest channel difference).
int32_t colorDistance(const CColor& a, const CColor& b);

// The PNG resource `id` as an image.
Image resourceImage(int32_t id);

// Whether `area` of `image` shows `source` from (sx, sy) on, within
// `threshold`; only opaque source pixels count, and there must be some.
bool showsBitmap(const Image& image, const CRect& area, const Image& source, int32_t sx, int32_t sy,
                 int32_t threshold = 2);
