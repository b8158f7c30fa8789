// The decoded bitmaps an editor reuses across its opens.
#include <gtest/gtest.h>

#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CBitmapCache.h"

namespace {

TEST(BitmapCache, SharesDecodedResourcesOnlyWhileHeld) {
  auto* a = new CBitmap(10000);
  auto* b = new CBitmap(10000);
  ASSERT_TRUE(a->isLoaded());
  EXPECT_NE(a->getPlatformBitmap(), b->getPlatformBitmap()) << "nobody holds the cache";
  EXPECT_EQ(0u, CBitmapCache::size());

  CBitmapCache::retain();
  CBitmapCache::retain();
  auto* c = new CBitmap(10000);
  auto* d = new CBitmap(10000);
  auto* missing = new CBitmap(123456);
  EXPECT_EQ(c->getPlatformBitmap(), d->getPlatformBitmap());
  EXPECT_FALSE(missing->isLoaded());
  EXPECT_EQ(1u, CBitmapCache::size());
  c->forget();
  d->forget();
  auto* e = new CBitmap(10000);  // still decoded: the cache keeps it
  EXPECT_EQ(586, e->getWidth());
  CBitmapCache::release();
  EXPECT_EQ(1u, CBitmapCache::size());
  CBitmapCache::release();
  EXPECT_EQ(0u, CBitmapCache::size());
  // A bitmap made from the cache outlives it.
  EXPECT_EQ(169, e->getHeight());
  CBitmapCache::release();  // one release too many changes nothing
  for (CBitmap* bitmap : {a, b, e, missing}) bitmap->forget();
}

}  // namespace
