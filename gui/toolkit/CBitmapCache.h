#pragma once

#include <cstdint>
#include <memory>

class IPlatformBitmap;

// Decoded resource bitmaps kept for reuse while someone holds the cache:
// an editor window is rebuilt at every open, and decoding its PNGs again
// each time would be most of what opening costs.
class CBitmapCache {
 public:
  // Counted; the decoded bitmaps go when the last holder releases.
  static void retain();
  static void release();
  // The PNG resource `id` decoded, shared with every other user while the
  // cache is held; null when it is missing or cannot be decoded.
  static std::shared_ptr<IPlatformBitmap> get(int32_t id);
  static size_t size();
};
