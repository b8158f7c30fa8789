#include "gui/toolkit/CBitmap.h"

#include <cstring>

#include "gui/toolkit/CBitmapCache.h"
#include "gui/toolkit/CDrawContext.h"

CBitmap::CBitmap(int32_t resourceId)
    : resourceId_(resourceId), platform_(CBitmapCache::get(resourceId)) {}

CBitmap::CBitmap(IPlatformBitmap* platformBitmap) : platform_(platformBitmap) {}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const { return platform_ ? platform_->getWidth() : 0; }

CCoord CBitmap::getHeight() const { return platform_ ? platform_->getHeight() : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) {
  if (context == nullptr || !platform_) return;
  context->drawBitmap(platform_.get(), rect, offset, alpha);
}

bool CBitmap::covers(const CDrawContext& context, const CRect& source) const {
  return platform_ && context.getGlobalAlpha() >= 1.0f && source.left >= 0 && source.top >= 0 &&
         source.right <= getWidth() && source.bottom <= getHeight() &&
         platform_->isOpaque(context.getScale());
}

bool CBitmap::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CBitmap") == 0) ||
         CBaseObject::isTypeOf(className);
}
