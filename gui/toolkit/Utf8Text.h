#pragma once

#include <cstddef>
#include <string>

// UTF-8 text counted and cut by characters (code points), so that a limit
// never splits a character's bytes; and conversions to and from UTF-16.
namespace utf8 {

size_t length(const std::string& text);
// The first `maxChars` characters.
std::string prefix(const std::string& text, size_t maxChars);
// Byte offsets of the character boundary after / before `pos`.
size_t next(const std::string& text, size_t pos);
size_t previous(const std::string& text, size_t pos);
// Valid UTF-8: malformed sequences, surrogates and control characters
// (below 0x20 and 0x7F) are dropped.
std::string clean(const std::string& text);
// ISO 8859-1 bytes (what XLookupString gives) as UTF-8.
std::string fromLatin1(const std::string& text);
std::u16string toUtf16(const std::string& text);
// Stops at the first zero unit; unpaired surrogates are dropped.
std::string fromUtf16(const char16_t* text, size_t maxUnits = static_cast<size_t>(-1));
inline std::string fromUtf16(const std::u16string& text) {
  return fromUtf16(text.c_str(), text.size());
}

}  // namespace utf8
