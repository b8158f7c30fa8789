/*
 * Reads the fuzzer's bytes in order through one cursor. The wider reads are built from byte(), so
 * they also yield zeros past the end. The any-value readers first take a selector byte, and its
 * range picks the kind of value returned.
 */
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <limits>

uint8_t FuzzInput::byte() { return at_ < size_ ? data_[at_++] : 0; }

uint16_t FuzzInput::u16() { return static_cast<uint16_t>(byte() | byte() << 8); }

uint32_t FuzzInput::u32() {
  const uint32_t lo = u16();
  return lo | static_cast<uint32_t>(u16()) << 16;
}

uint64_t FuzzInput::u64() {
  const uint64_t lo = u32();
  return lo | static_cast<uint64_t>(u32()) << 32;
}

// The selector splits four ways. 0..95 gives a byte scaled into 0..1 (51 gives 0.2). 96..159 gives
// the table entry at selector mod 14 (100 gives index 2, so 0.5f). 160..175 gives a quiet NaN, and
// the rest gives four raw bytes as float bits. With no input left, both selector and byte are 0,
// giving 0.0f.
float FuzzInput::anyFloat() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  static const float kTypical[] = {0.0f,  1.0f,    0.5f, 0.25f, 0.75f, 0.333f, -0.0f,
                                   -1.0f, 1.0001f, 2.0f, -kInf, kInf,  1e-40f, 0.99999f};
  const uint8_t how = byte();
  if (how < 96) return static_cast<float>(byte()) / 255.0f;
  if (how < 160) return kTypical[how % (sizeof kTypical / sizeof kTypical[0])];
  if (how < 176) return std::numeric_limits<float>::quiet_NaN();
  const uint32_t bits = u32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

int32_t FuzzInput::anyIndex() {
  static const int32_t kOdd[] = {-1, -2, 64,  65,  66,  67,  68,  69,   70,        71,
                                 82, 92, 101, 102, 127, 128, 255, 1000, INT32_MAX, INT32_MIN};
  // With no input left the selector is 0 and so is the index it picks.
  const uint8_t how = byte();
  if (how < 128) return byte() % 17;
  if (how < 176) return 72 + byte() % 29;
  if (how < 208) return 17 + byte() % 47;
  if (how < 240) return kOdd[byte() % (sizeof kOdd / sizeof kOdd[0])];
  return static_cast<int32_t>(u32());
}

intptr_t FuzzInput::anyValue() {
  static const intptr_t kOdd[] = {0,
                                  1,
                                  2,
                                  -1,
                                  23,
                                  24,
                                  64,
                                  128,
                                  596,
                                  597,
                                  595,
                                  1024,
                                  4096,
                                  INT32_MAX,
                                  INT32_MIN,
                                  std::numeric_limits<intptr_t>::max(),
                                  std::numeric_limits<intptr_t>::min()};
  const uint8_t how = byte();
  if (how < 128) return byte();
  if (how < 224) return kOdd[byte() % (sizeof kOdd / sizeof kOdd[0])];
  return static_cast<intptr_t>(u64());
}

std::vector<uint8_t> FuzzInput::bytes(size_t n) {
  // The count is clamped to what is left, so the result may be shorter than n and the cursor never
  // passes the end.
  if (n > remaining()) n = remaining();
  std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
  at_ += n;
  return out;
}

std::string FuzzInput::text(size_t maxLength) {
  // The length is drawn first: with maxLength 63, a byte of 200 gives 200 % 64 = 8. The loop is
  // cut short when input ends, and zero bytes are dropped, so the text can be shorter still.
  const size_t n = byte() % (maxLength + 1);
  std::string s;
  for (size_t i = 0; i < n && !empty(); ++i) {
    const char c = static_cast<char>(byte());
    if (c != '\0') s += c;
  }
  return s;
}
