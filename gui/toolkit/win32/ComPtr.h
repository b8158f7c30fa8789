#pragma once

#include <cstddef>
#include <utility>

// One counted reference of a COM object, released when it goes; a copy
// takes a reference of its own.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}  // so that `return nullptr;` reads as usual
  // Takes over a reference the caller holds.
  explicit ComPtr(T* object) : object_(object) {}
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(other.detach()) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // A reference of its own to an object someone else holds.
  static ComPtr share(T* object) {
    if (object != nullptr) object->AddRef();
    return ComPtr(object);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // The out parameter of a call that makes the object; drops what was held.
  T** put() {
    reset();
    return &object_;
  }
  T* detach() { return std::exchange(object_, nullptr); }
  void reset() {
    if (object_ != nullptr) object_->Release();
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};
