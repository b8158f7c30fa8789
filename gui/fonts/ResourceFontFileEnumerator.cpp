#ifdef _WIN32
#include "gui/fonts/ResourceFontFileEnumerator.h"

ResourceFontFileEnumerator::ResourceFontFileEnumerator(IDWriteFactory* factory, IDWriteFontFileLoader* loader,
                                                       const uint32_t* ids, size_t count)
    : factory_(factory), loader_(loader), ids_(ids, ids + count) {
  factory_->AddRef();
  loader_->AddRef();
}

ResourceFontFileEnumerator::~ResourceFontFileEnumerator() {
  if (current_ != nullptr) current_->Release();
  loader_->Release();
  factory_->Release();
}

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
  if (current_ != nullptr) current_->Release();
  current_ = nullptr;
  if (next_ >= ids_.size()) return S_OK;
  const uint32_t id = ids_[next_++];
  const HRESULT hr = factory_->CreateCustomFontFileReference(&id, sizeof id, loader_, &current_);
  if (FAILED(hr)) return hr;
  *hasCurrentFile = TRUE;
  return S_OK;
}

HRESULT ResourceFontFileEnumerator::GetCurrentFontFile(IDWriteFontFile** fontFile) {
  *fontFile = current_;
  if (current_ == nullptr) return E_FAIL;
  current_->AddRef();
  return S_OK;
}
#endif
