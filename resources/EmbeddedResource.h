// The plug-in's bitmaps and typeface, read from its own module: the Linux
// shared object carries them in a table of its read-only data, the Windows
// DLL as ordinary resources. The same call serves both.
#pragma once

#include <cstddef>

class EmbeddedResource {
 public:
  enum Type {
    kPng,    // resource type "PNG"
    kFont,   // RT_FONT
    kPng2x,  // resource type "PNG2X": the same bitmap at twice the resolution
  };

  struct Blob {
    const unsigned char* data;  // valid while the module is loaded; never freed
    std::size_t size;
    explicit operator bool() const { return data != nullptr; }
  };

  // The resource `id` of `type`; {nullptr, 0} when there is none.
  static Blob find(int id, Type type);
};
