#pragma once

#include <cstddef>
#include <cstdint>

// The plug-in's embedded resources, found by id and type ("PNG", "FONT",
// "PNG2X" for a bitmap's twice-as-fine version).
// By default they come from the module's own embedded resources; a lookup
// set here replaces that (tests bring bitmaps of their own).
class CResourceStore {
 public:
  struct Blob {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };
  using Lookup = bool (*)(int32_t id, const char* type, Blob* out);

  static void setLookup(Lookup lookup);
  static Lookup getLookup();
  static bool find(int32_t id, const char* type, Blob* out);
};
