// Every bitmap of the skin: resource id, pixel size, frame count and the
// function that paints it.
#pragma once

#include <cstddef>

class Canvas;

class Catalogue {
 public:
  struct Entry {
    int id;
    int width, height, frames;
    void (*paint)(Canvas&);
  };

  static const Entry* begin();
  static const Entry* end();
  static const Entry* find(int id);
  static std::size_t size();
};
