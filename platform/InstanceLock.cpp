#include "platform/InstanceLock.h"

#ifdef _WIN32
#include <windows.h>

InstanceLock::InstanceLock() : handle_(CreateMutexW(nullptr, FALSE, nullptr)) {}

InstanceLock::~InstanceLock() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

bool InstanceLock::lock(uint32_t timeoutMs) {
  if (handle_ == nullptr) return false;
  const DWORD r = WaitForSingleObject(static_cast<HANDLE>(handle_), timeoutMs);
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

void InstanceLock::unlock() {
  if (handle_ != nullptr) ReleaseMutex(static_cast<HANDLE>(handle_));
}

#else
#include <chrono>
#include <mutex>
#include <new>

InstanceLock::InstanceLock() : handle_(new (std::nothrow) std::recursive_timed_mutex) {}

InstanceLock::~InstanceLock() { delete static_cast<std::recursive_timed_mutex*>(handle_); }

bool InstanceLock::lock(uint32_t timeoutMs) {
  if (handle_ == nullptr) return false;
  return static_cast<std::recursive_timed_mutex*>(handle_)->try_lock_for(
      std::chrono::milliseconds(timeoutMs));
}

void InstanceLock::unlock() {
  if (handle_ != nullptr) static_cast<std::recursive_timed_mutex*>(handle_)->unlock();
}
#endif
