#include "base/BoundedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr char kGuard = '\x5a';

// A buffer of `capacity` bytes followed by guard bytes that must survive.
struct GuardedBuffer {
  explicit GuardedBuffer(const char* before = nullptr) {
    std::memset(bytes, kGuard, sizeof bytes);
    if (before != nullptr) std::memcpy(bytes, before, std::strlen(before) + 1);
  }
  bool guardsIntact(size_t capacity) const {
    for (size_t i = capacity; i < sizeof bytes; ++i)
      if (bytes[i] != kGuard) return false;
    return true;
  }
  char bytes[48];
};

TEST(BoundedText, CopiesCutToTheCapacityAndTerminate) {
  const struct {
    size_t capacity;
    const char* src;
    const char* text;
  } cases[] = {
      {8, "Instance", "Instanc"},
      {9, "Instance", "Instance"},
      {32, "Instance", "Instance"},
      {1, "abc", ""},
      {4, "", ""},
      {4, nullptr, ""},
      {kParamTextBytes, "a text far longer than any parameter text we ever write", nullptr},
  };
  for (const auto& c : cases) {
    GuardedBuffer b;
    const size_t n = copyBounded(b.bytes, c.capacity, c.src);
    const std::string expected = c.text != nullptr ? c.text : std::string(c.src, c.capacity - 1);
    EXPECT_EQ(expected, b.bytes) << c.capacity;
    EXPECT_EQ(expected.size(), n);
    // Nothing past the terminator either, as strcpy into a host buffer.
    EXPECT_TRUE(b.guardsIntact(n + 1)) << c.capacity;
  }
}

TEST(BoundedText, AppendsWithinTheSameCapacity) {
  const struct {
    const char* before;
    size_t capacity;
    const char* src;
    const char* text;
  } cases[] = {
      {"-20.0", 8, "dB", "-20.0dB"},    {"-20.0", 7, "dB", "-20.0d"},
      {"999", 7, " ms", "999 ms"},      {"999", 4, " ms", "999"},
      {"", 4, "dBFS", "dBF"},           {"-18.0", 10, "dBFS", "-18.0dBFS"},
      {"-18.0", 9, "dBFS", "-18.0dBF"},
  };
  for (const auto& c : cases) {
    GuardedBuffer b(c.before);
    const size_t n = appendBounded(b.bytes, c.capacity, c.src);
    EXPECT_STREQ(c.text, b.bytes) << c.before << " + " << c.src;
    EXPECT_EQ(std::strlen(c.text), n);
    EXPECT_TRUE(b.guardsIntact(c.capacity)) << c.before << " + " << c.src;
  }
}

TEST(BoundedText, UnterminatedOrEmptyBuffersStayInside) {
  GuardedBuffer b;
  std::memset(b.bytes, 'x', 6);  // no terminator in the first 6 bytes
  EXPECT_EQ(5u, appendBounded(b.bytes, 6, "more"));
  EXPECT_STREQ("xxxxx", b.bytes);
  EXPECT_TRUE(b.guardsIntact(6));

  GuardedBuffer untouched;
  EXPECT_EQ(0u, copyBounded(untouched.bytes, 0, "abc"));
  EXPECT_EQ(0u, appendBounded(untouched.bytes, 0, "abc"));
  EXPECT_TRUE(untouched.guardsIntact(0));
  EXPECT_EQ(0u, copyBounded(nullptr, 8, "abc"));
}

}  // namespace
