#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/toolkit/CResourceStore.h"

// The tests' own bitmaps (tests/gui/data/<id>.png), ahead of the plug-in's
// embedded resources, which still answer every other id (the typeface).
class TestBitmaps {
 public:
  struct Entry {
    int32_t id;
    const unsigned char* data;
    size_t size;
  };
  static const Entry kEntries[];

  static void install() { CResourceStore::setLookup(&lookup); }
  static bool lookup(int32_t id, const char* type, CResourceStore::Blob* out);
};
