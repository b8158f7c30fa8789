/*
 * Finds resource bytes by id and type. An installed lookup function, if any, answers every query;
 * otherwise the query goes to the module's embedded resources.
 */
#include "gui/toolkit/CResourceStore.h"

#include <atomic>
#include <cstring>

#include "resources/EmbeddedResource.h"

namespace {

// Atomic so that setLookup and find on different threads see a whole pointer.
std::atomic<CResourceStore::Lookup> gLookup{nullptr};

}  // namespace

void CResourceStore::setLookup(Lookup lookup) { gLookup.store(lookup); }

CResourceStore::Lookup CResourceStore::getLookup() { return gLookup.load(); }

bool CResourceStore::find(int32_t id, const char* type, Blob* out) {
  if (out == nullptr || type == nullptr) return false;
  *out = Blob{};
  // An installed lookup replaces the embedded search entirely; success also needs non-null data.
  if (Lookup lookup = gLookup.load()) return lookup(id, type, out) && out->data != nullptr;
  // Any type other than "FONT" or "PNG2X" is looked up as PNG.
  const auto kind = std::strcmp(type, "FONT") == 0    ? EmbeddedResource::kFont
                    : std::strcmp(type, "PNG2X") == 0 ? EmbeddedResource::kPng2x
                                                      : EmbeddedResource::kPng;
  const auto blob = EmbeddedResource::find(id, kind);
  out->data = blob.data;
  out->size = blob.size;
  return blob.data != nullptr;
}
