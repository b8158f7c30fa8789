#pragma once
#ifdef _WIN32

#include <dwrite.h>

#include <atomic>

// COM objects are destroyed only by their own Release, never through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Custom font collections whose key is an array of 32-bit resource ids.
// One process-wide instance, registered with DirectWrite.
class ResourceFontCollectionLoader : public IDWriteFontCollectionLoader {
 public:
  static ResourceFontCollectionLoader* instance();
  virtual ~ResourceFontCollectionLoader() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE
  CreateEnumeratorFromKey(IDWriteFactory* factory, const void* key, UINT32 keySize,
                          IDWriteFontFileEnumerator** enumerator) override;

 private:
  std::atomic<ULONG> refCount_{1};
};
#pragma GCC diagnostic pop

#endif
