#pragma once
#ifdef _WIN32

#include <dwrite.h>

#include <atomic>
#include <cstdint>

// COM objects are destroyed only by their own Release, never through the
// interface, whose destructor is not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The font resource of the plug-in's own module as a DirectWrite file stream.
class ResourceFontFileStream : public IDWriteFontFileStream {
 public:
  explicit ResourceFontFileStream(uint32_t resourceId);
  virtual ~ResourceFontFileStream() = default;
  bool isValid() const { return data_ != nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** fragmentStart, UINT64 fileOffset,
                                             UINT64 fragmentSize, void** fragmentContext) override;
  void STDMETHODCALLTYPE ReleaseFileFragment(void* fragmentContext) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* fileSize) override;
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* lastWriteTime) override;

 private:
  std::atomic<ULONG> refCount_{1};
  const uint8_t* data_ = nullptr;
  UINT64 size_ = 0;
};
#pragma GCC diagnostic pop

#endif
