// The per-instance lock that serialises an audio block with construction
// and filter changes. Recursive, like the Windows mutex it wraps there, and
// every wait is bounded.
#pragma once

#include <cstdint>

class InstanceLock {
 public:
  static constexpr uint32_t kTimeoutMs = 1000;

  InstanceLock();
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool valid() const { return handle_ != nullptr; }
  // True when acquired within timeoutMs; a false answer must not be unlocked.
  bool lock(uint32_t timeoutMs = kTimeoutMs);
  void unlock();

  class Guard {
   public:
    explicit Guard(InstanceLock& lock, uint32_t timeoutMs = kTimeoutMs)
        : lock_(lock), owns_(lock.lock(timeoutMs)) {}
    ~Guard() {
      if (owns_) lock_.unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool owns() const { return owns_; }

   private:
    InstanceLock& lock_;
    bool owns_;
  };

 private:
  void* handle_ = nullptr;
};
