#ifdef _WIN32
#include "gui/fonts/ResourceFontCollectionLoader.h"

#include <cstdint>
#include <new>

#include "gui/fonts/ResourceFontFileEnumerator.h"
#include "gui/fonts/ResourceFontFileLoader.h"
#include "gui/toolkit/win32/ComPtr.h"

namespace {

// Made when the library loads, released when it unloads.
const ComPtr<ResourceFontCollectionLoader> gLoader(new ResourceFontCollectionLoader());

}  // namespace

ResourceFontCollectionLoader* ResourceFontCollectionLoader::instance() { return gLoader.get(); }

HRESULT ResourceFontCollectionLoader::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontCollectionLoader)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ResourceFontCollectionLoader::AddRef() { return ++refCount_; }

ULONG ResourceFontCollectionLoader::Release() {
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT ResourceFontCollectionLoader::CreateEnumeratorFromKey(
    IDWriteFactory* factory, const void* key, UINT32 keySize,
    IDWriteFontFileEnumerator** enumerator) {
  if (enumerator == nullptr) return E_INVALIDARG;
  *enumerator = nullptr;
  if (factory == nullptr || keySize % sizeof(uint32_t) != 0 || (keySize != 0 && key == nullptr))
    return E_INVALIDARG;
  auto* e = new (std::nothrow)
      ResourceFontFileEnumerator(factory, ResourceFontFileLoader::instance(),
                                 static_cast<const uint32_t*>(key), keySize / sizeof(uint32_t));
  if (e == nullptr) return E_OUTOFMEMORY;
  *enumerator = e;
  return S_OK;
}
#endif
