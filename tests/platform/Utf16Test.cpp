#ifdef _WIN32
#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string utf8;
  std::wstring utf16;
};

// Lengths are explicit: a string's zero bytes belong to it.
const Case kBothWays[] = {
    {"empty", std::string(), std::wstring()},
    {"ASCII", "ZTKMorvane.psf", L"ZTKMorvane.psf"},
    {"two-byte", "\xC3\xA9t\xC3\xA9", L"\x00E9t\x00E9"},
    {"three-byte", "\xE2\x82\xAC", L"\x20AC"},
    {"outside the BMP: a surrogate pair", "\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},
    {"zero inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

TEST(Utf16, ConvertsBothWays) {
  for (const Case& c : kBothWays) {
    EXPECT_EQ(c.utf16, utf16::fromUtf8(c.utf8)) << c.what;
    EXPECT_EQ(c.utf8, utf16::toUtf8(c.utf16)) << c.what;
  }
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(std::wstring(L"a\xFFFD"), utf16::fromUtf8("a\xFF"));
  EXPECT_EQ(std::wstring(L"\xFFFD"), utf16::fromUtf8("\xC3"));  // cut short
}

TEST(Utf16, CodePageTakesNullAsEmptyAndKeepsAscii) {
  EXPECT_EQ(std::wstring(), utf16::fromCodePage(nullptr));
  EXPECT_EQ(std::string(), utf16::toCodePage(nullptr));
  EXPECT_EQ(std::wstring(L"C:\\Manual\\ZTKMorvane.psf"),
            utf16::fromCodePage("C:\\Manual\\ZTKMorvane.psf"));
  EXPECT_EQ(std::string("C:\\Manual\\ZTKMorvane.psf"),
            utf16::toCodePage(L"C:\\Manual\\ZTKMorvane.psf"));
}

}  // namespace
#endif
