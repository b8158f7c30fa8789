#ifdef _WIN32
#include "gui/fonts/ResourceFontFileEnumerator.h"

ResourceFontFileEnumerator::ResourceFontFileEnumerator(IDWriteFactory* factory,
                                                       IDWriteFontFileLoader* loader,
                                                       const uint32_t* ids, size_t count)
    : factory_(ComPtr<IDWriteFactory>::share(factory)),
      loader_(ComPtr<IDWriteFontFileLoader>::share(loader)),
      ids_(ids, ids + count) {}

ResourceFontFileEnumerator::~ResourceFontFileEnumerator() = default;

HRESULT ResourceFontFileEnumerator::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFileEnumerator)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ResourceFontFileEnumerator::AddRef() { return ++refCount_; }

ULONG ResourceFontFileEnumerator::Release() {
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT ResourceFontFileEnumerator::MoveNext(BOOL* hasCurrentFile) {
  *hasCurrentFile = FALSE;
  current_.reset();
  if (next_ >= ids_.size()) return S_OK;
  const uint32_t id = ids_[next_++];
  const HRESULT hr =
      factory_->CreateCustomFontFileReference(&id, sizeof id, loader_.get(), current_.put());
  if (FAILED(hr)) return hr;
  *hasCurrentFile = TRUE;
  return S_OK;
}

HRESULT ResourceFontFileEnumerator::GetCurrentFontFile(IDWriteFontFile** fontFile) {
  *fontFile = current_.get();
  if (!current_) return E_FAIL;
  current_->AddRef();
  return S_OK;
}
#endif
