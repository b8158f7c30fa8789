#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/toolkit/CRect.h"

class CFrame;

// Straight RGBA pixels and the comparisons the image tests make.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return rgba.empty(); }
  const uint8_t* at(int32_t x, int32_t y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }

  // Decoded by the toolkit's own back end.
  static Image readPNG(const std::string& path);
  static Image fromPNGData(const std::vector<uint8_t>& data);
  bool writePNG(const std::string& path) const;
  // The whole frame drawn offscreen.
  // The whole frame drawn offscreen at `scale` device pixels per pixel.
  static Image render(CFrame* frame, double scale = 1);
};

struct ImageDiff {
  int32_t pixels = 0;     // compared
  int32_t differing = 0;  // some channel differs by more than the threshold
  int32_t maxDelta = 0;
  double fraction() const { return pixels == 0 ? 0.0 : static_cast<double>(differing) / pixels; }
};

// Compares `area` of two images of equal size (RGB only, both opaque).
ImageDiff compareImages(const Image& a, const Image& b, int32_t threshold, const CRect& area);
