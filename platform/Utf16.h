// Text between Windows' UTF-16 and UTF-8 or the ANSI code page, converted
// by Windows itself so that it matches what its own calls do (malformed
// input becomes U+FFFD). Windows only.
#pragma once
#ifdef _WIN32

#include <string>

namespace utf16 {

std::wstring fromUtf8(const std::string& text);
std::string toUtf8(const std::wstring& text);
// The ANSI code page; null gives an empty string.
std::wstring fromCodePage(const char* text);
std::string toCodePage(const wchar_t* text);

}  // namespace utf16

#endif
