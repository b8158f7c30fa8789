#ifdef _WIN32
#include "gui/fonts/ResourceFontFileStream.h"

#include "gui/toolkit/CResourceStore.h"

ResourceFontFileStream::ResourceFontFileStream(uint32_t resourceId) {
  CResourceStore::Blob blob;
  if (CResourceStore::find(static_cast<int32_t>(resourceId), "FONT", &blob)) {
    data_ = blob.data;
    size_ = blob.size;
  }
}

HRESULT ResourceFontFileStream::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFileStream)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ResourceFontFileStream::AddRef() { return ++refCount_; }

ULONG ResourceFontFileStream::Release() {
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT ResourceFontFileStream::ReadFileFragment(const void** fragmentStart, UINT64 fileOffset,
                                                 UINT64 fragmentSize, void** fragmentContext) {
  *fragmentContext = nullptr;
  if (fileOffset > size_ || fragmentSize > size_ - fileOffset) {
    *fragmentStart = nullptr;
    return E_FAIL;
  }
  *fragmentStart = data_ + fileOffset;
  return S_OK;
}

HRESULT ResourceFontFileStream::GetFileSize(UINT64* fileSize) {
  *fileSize = size_;
  return S_OK;
}

HRESULT ResourceFontFileStream::GetLastWriteTime(UINT64* lastWriteTime) {
  *lastWriteTime = 0;
  return S_OK;
}
#endif
