#pragma once
#ifdef _WIN32

#include <dwrite.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "gui/toolkit/win32/ComPtr.h"

// COM objects are destroyed only by their own Release, never through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Walks a collection key (32-bit resource ids) as font file references.
class ResourceFontFileEnumerator : public IDWriteFontFileEnumerator {
 public:
  ResourceFontFileEnumerator(IDWriteFactory* factory, IDWriteFontFileLoader* loader,
                             const uint32_t* ids, size_t count);
  virtual ~ResourceFontFileEnumerator();

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* hasCurrentFile) override;
  HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** fontFile) override;

 private:
  std::atomic<ULONG> refCount_{1};
  ComPtr<IDWriteFactory> factory_;
  ComPtr<IDWriteFontFileLoader> loader_;
  std::vector<uint32_t> ids_;
  size_t next_ = 0;
  ComPtr<IDWriteFontFile> current_;
};
#pragma GCC diagnostic pop

#endif
