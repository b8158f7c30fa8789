// Hands out a fuzzer's bytes as the values a host or a file would give;
// once the bytes run out every read answers zero, so a short input is
// still a complete, deterministic run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  size_t remaining() const { return at_ < size_ ? size_ - at_ : 0; }

  uint8_t byte();
  uint16_t u16();
  uint32_t u32();
  uint64_t u64();
  // 0..n-1 (n > 0).
  uint32_t below(uint32_t n) { return n == 0 ? 0 : u32() % n; }
  bool flag() { return (byte() & 1) != 0; }

  // Mostly the values hosts send, sometimes any bit pattern (NaN, infinities,
  // denormals and negative zero included).
  float anyFloat();
  // A parameter index: the named ones, spares, hidden commands, engine
  // settings, and far out of range.
  int32_t anyIndex();
  // What a host passes as a dispatcher value: small numbers, sizes, extremes.
  intptr_t anyValue();

  std::vector<uint8_t> bytes(size_t n);
  // Text without a terminating zero, at most maxLength bytes, no zero inside.
  std::string text(size_t maxLength);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
