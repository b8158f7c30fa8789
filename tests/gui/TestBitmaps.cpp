/*
 * Resolves resource ids for the tests: a PNG request is first looked up in kEntries, scanned until
 * its null-data terminator, and anything not found there falls through to EmbeddedResource.
 */
#include "tests/gui/TestBitmaps.h"

#include <cstring>

#include "resources/EmbeddedResource.h"

bool TestBitmaps::lookup(int32_t id, const char* type, CResourceStore::Blob* out) {
  if (std::strcmp(type, "PNG") == 0) {
    for (const Entry* e = kEntries; e->data != nullptr; ++e) {
      if (e->id == id) {
        out->data = e->data;
        out->size = e->size;
        return true;
      }
    }
  }
  const auto blob = EmbeddedResource::find(
      id, std::strcmp(type, "FONT") == 0 ? EmbeddedResource::kFont : EmbeddedResource::kPng);
  out->data = blob.data;
  out->size = blob.size;
  return blob.data != nullptr;
}
