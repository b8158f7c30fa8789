#pragma once
#ifdef _WIN32

#include <dwrite.h>

#include <atomic>

// COM objects are destroyed only by their own Release, never through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Font files keyed by a 4-byte resource id: streams over the plug-in's own
// font resources. One process-wide instance, registered with DirectWrite.
class ResourceFontFileLoader : public IDWriteFontFileLoader {
 public:
  static ResourceFontFileLoader* instance();
  virtual ~ResourceFontFileLoader() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 keySize,
                                                IDWriteFontFileStream** stream) override;

 private:
  std::atomic<ULONG> refCount_{1};
};
#pragma GCC diagnostic pop

#endif
