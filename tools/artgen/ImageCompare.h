// Tolerant comparison of a freshly painted bitmap with the committed one:
// a newer cairo or FreeType may move anti-aliased edges a little, a changed
// drawing changes far more.
#pragma once

#include <cairo.h>

#include <string>

class ImageCompare {
 public:
  struct Result {
    bool sameSize;
    double meanDifference;   // per channel, 0..255
    double changedFraction;  // pixels with a channel off by more than 48
  };
  static Result compare(cairo_surface_t* a, cairo_surface_t* b);
  static bool acceptable(const Result& r);
  static std::string describe(const Result& r);
};
