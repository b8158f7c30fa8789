#include "gui/toolkit/CBitmapCache.h"

#include <map>
#include <mutex>
#include <utility>

#include "gui/toolkit/CResourceStore.h"
#include "gui/toolkit/IPlatformBitmap.h"

namespace {

struct Cache {
  std::mutex mutex;
  int holders = 0;
  // Keyed by the resource source too: tests swap it for bitmaps of their own.
  std::map<std::pair<CResourceStore::Lookup, int32_t>, std::shared_ptr<IPlatformBitmap>> bitmaps;
};

Cache& cache() {
  static Cache c;
  return c;
}

std::shared_ptr<IPlatformBitmap> decode(int32_t id) {
  CResourceStore::Blob blob;
  if (!CResourceStore::find(id, "PNG", &blob)) return nullptr;
  std::shared_ptr<IPlatformBitmap> bitmap(IPlatformBitmap::createFromPNG(blob.data, blob.size));
  if (bitmap && CResourceStore::find(id, "PNG2X", &blob)) bitmap->setFinerPNG(blob.data, blob.size);
  return bitmap;
}

}  // namespace

void CBitmapCache::retain() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  ++cache().holders;
}

void CBitmapCache::release() {
  std::map<std::pair<CResourceStore::Lookup, int32_t>, std::shared_ptr<IPlatformBitmap>> gone;
  {
    std::lock_guard<std::mutex> lock(cache().mutex);
    if (cache().holders > 0 && --cache().holders == 0) gone.swap(cache().bitmaps);
  }
}

std::shared_ptr<IPlatformBitmap> CBitmapCache::get(int32_t id) {
  Cache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.holders == 0) return decode(id);
  const auto key = std::make_pair(CResourceStore::getLookup(), id);
  auto found = c.bitmaps.find(key);
  if (found != c.bitmaps.end()) return found->second;
  std::shared_ptr<IPlatformBitmap> bitmap = decode(id);
  if (bitmap) c.bitmaps.emplace(key, bitmap);
  return bitmap;
}

size_t CBitmapCache::size() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  return cache().bitmaps.size();
}
