#ifdef _WIN32
#include "gui/fonts/ResourceFontFileLoader.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "gui/fonts/ResourceFontFileStream.h"
#include "gui/toolkit/win32/ComPtr.h"

namespace {

// Made when the library loads, released when it unloads.
const ComPtr<ResourceFontFileLoader> gLoader(new ResourceFontFileLoader());

}  // namespace

ResourceFontFileLoader* ResourceFontFileLoader::instance() { return gLoader.get(); }

HRESULT ResourceFontFileLoader::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFileLoader)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ResourceFontFileLoader::AddRef() { return ++refCount_; }

ULONG ResourceFontFileLoader::Release() {
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT ResourceFontFileLoader::CreateStreamFromKey(const void* key, UINT32 keySize,
                                                    IDWriteFontFileStream** stream) {
  if (stream == nullptr) return E_INVALIDARG;
  *stream = nullptr;
  if (key == nullptr || keySize != sizeof(uint32_t)) return E_INVALIDARG;
  uint32_t id = 0;
  std::memcpy(&id, key, sizeof id);
  ComPtr<ResourceFontFileStream> s(new (std::nothrow) ResourceFontFileStream(id));
  if (!s) return E_OUTOFMEMORY;
  if (!s->isValid()) return E_FAIL;
  *stream = s.detach();
  return S_OK;
}
#endif
