// One number shared between the audio thread and the editor thread. Every
// access is a whole, relaxed atomic load or store: a reader may see a value
// one sample or one block old, never a torn one.
#pragma once

#include <atomic>

template <typename T>
class Relaxed {
 public:
  constexpr Relaxed() noexcept : value_(T()) {}
  constexpr Relaxed(T v) noexcept : value_(v) {}  // NOLINT: implicit by design
  Relaxed(const Relaxed&) = delete;
  Relaxed& operator=(const Relaxed&) = delete;

  T load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void store(T v) noexcept { value_.store(v, std::memory_order_relaxed); }
  operator T() const noexcept { return load(); }  // NOLINT
  Relaxed& operator=(T v) noexcept {
    store(v);
    return *this;
  }
  // Replaces the value with desired only if it still is expected.
  bool compareExchange(T& expected, T desired) noexcept {
    return value_.compare_exchange_strong(expected, desired, std::memory_order_relaxed);
  }
  T exchange(T v) noexcept { return value_.exchange(v, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};
