/*
 * Converts between UTF-16 and either UTF-8 or the ANSI code page through the two Win32 conversion
 * calls. Every conversion runs them twice: once to learn the length, then to fill a string of that
 * length.
 */
#ifdef _WIN32
#include "platform/Utf16.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace utf16 {
namespace {

// The length is passed explicitly, so no terminator is converted and embedded NULs survive. Empty
// input and a failed length query both give an empty string.
std::wstring widen(UINT codePage, const char* text, size_t size) {
  if (size == 0) return std::wstring();
  const int n = MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), &out[0], n);
  return out;
}

std::string narrow(UINT codePage, const wchar_t* text, size_t size) {
  if (size == 0) return std::string();
  const int n =
      WideCharToMultiByte(codePage, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text, static_cast<int>(size), &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring fromUtf8(const std::string& text) { return widen(CP_UTF8, text.data(), text.size()); }

std::string toUtf8(const std::wstring& text) { return narrow(CP_UTF8, text.data(), text.size()); }

std::wstring fromCodePage(const char* text) {
  return text == nullptr ? std::wstring() : widen(CP_ACP, text, std::strlen(text));
}

std::string toCodePage(const wchar_t* text) {
  return text == nullptr ? std::string() : narrow(CP_ACP, text, std::wcslen(text));
}

}  // namespace utf16
#endif
