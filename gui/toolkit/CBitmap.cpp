#include "gui/toolkit/CBitmap.h"

#include <cstring>

#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CResourceStore.h"

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId) {
  CResourceStore::Blob blob;
  if (CResourceStore::find(resourceId, "PNG", &blob)) {
    platform_.reset(IPlatformBitmap::createFromPNG(blob.data, blob.size));
  }
}

CBitmap::CBitmap(IPlatformBitmap* platformBitmap) : platform_(platformBitmap) {}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const { return platform_ ? platform_->getWidth() : 0; }

CCoord CBitmap::getHeight() const { return platform_ ? platform_->getHeight() : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) {
  if (context == nullptr || !platform_) return;
  context->drawBitmap(platform_.get(), rect, offset, alpha);
}

bool CBitmap::isTypeOf(const char* className) const {
  return (className != nullptr && std::strcmp(className, "CBitmap") == 0) ||
         CBaseObject::isTypeOf(className);
}
