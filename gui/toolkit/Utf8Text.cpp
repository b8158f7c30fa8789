#include "gui/toolkit/Utf8Text.h"

#include <cstdint>

namespace utf8 {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void append(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one character at `pos`; false (and one byte used) when malformed.
bool decode(const std::string& text, size_t pos, uint32_t* code, size_t* used) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  *used = 1;
  size_t n = 0;
  uint32_t c = 0;
  uint32_t minimum = 0;
  if (b0 < 0x80) {
    *code = b0;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    n = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  if (pos + n >= text.size()) return false;
  for (size_t i = 1; i <= n; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if (!continuation(b)) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  *code = c;
  *used = n + 1;
  return true;
}

}  // namespace

size_t length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += continuation(c) ? 0 : 1;
  return n;
}

std::string prefix(const std::string& text, size_t maxChars) {
  size_t pos = 0;
  for (size_t i = 0; i < maxChars && pos < text.size(); ++i) pos = next(text, pos);
  return text.substr(0, pos);
}

size_t next(const std::string& text, size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && continuation(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

size_t previous(const std::string& text, size_t pos) {
  if (pos == 0) return 0;
  if (pos > text.size()) pos = text.size();
  --pos;
  while (pos > 0 && continuation(static_cast<unsigned char>(text[pos]))) --pos;
  return pos;
}

std::string clean(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    uint32_t c = 0;
    size_t used = 0;
    if (decode(text, pos, &c, &used) && c >= 0x20 && c != 0x7F) out.append(text, pos, used);
    pos += used;
  }
  return out;
}

std::string fromLatin1(const std::string& text) {
  std::string out;
  for (unsigned char c : text) append(out, c);
  return out;
}

std::u16string toUtf16(const std::string& text) {
  std::u16string out;
  size_t pos = 0;
  while (pos < text.size()) {
    uint32_t c = 0;
    size_t used = 0;
    if (decode(text, pos, &c, &used)) {
      if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
      } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
      }
    }
    pos += used;
  }
  return out;
}

std::string fromUtf16(const char16_t* text, size_t maxUnits) {
  std::string out;
  if (text == nullptr) return out;
  for (size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
    const uint32_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < maxUnits && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        append(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
        ++i;
      }
    } else if (u < 0xDC00 || u > 0xDFFF) {
      append(out, u);
    }
  }
  return out;
}

}  // namespace utf8
