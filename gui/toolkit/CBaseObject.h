#pragma once

#include <cstdint>

// Reference counting: created with one reference; the last forget deletes.
class CBaseObject {
 public:
  CBaseObject() = default;
  virtual ~CBaseObject() = default;
  CBaseObject(const CBaseObject&) : refCount_(1) {}
  CBaseObject& operator=(const CBaseObject&) { return *this; }

  void remember() { ++refCount_; }
  void forget() {
    if (--refCount_ == 0) delete this;
  }
  int32_t getNbReference() const { return refCount_; }

  virtual bool isTypeOf(const char* className) const;

 private:
  int32_t refCount_ = 1;
};
