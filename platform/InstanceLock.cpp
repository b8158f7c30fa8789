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
#include <thread>

// A recursive mutex taken with try_lock and short naps: the uncontended case
// costs one atomic operation, and every tool that checks threads understands
// it (timed pthread waits are not understood by all of them).
InstanceLock::InstanceLock() : handle_(new (std::nothrow) std::recursive_mutex) {}

InstanceLock::~InstanceLock() { delete static_cast<std::recursive_mutex*>(handle_); }

bool InstanceLock::lock(uint32_t timeoutMs) {
  if (handle_ == nullptr) return false;
  auto* m = static_cast<std::recursive_mutex*>(handle_);
  if (m->try_lock()) return true;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    const auto nap = std::min<Clock::duration>(deadline - now, std::chrono::microseconds(100));
    std::this_thread::sleep_for(nap);
    if (m->try_lock()) return true;
  }
}

void InstanceLock::unlock() {
  if (handle_ != nullptr) static_cast<std::recursive_mutex*>(handle_)->unlock();
}
#endif
