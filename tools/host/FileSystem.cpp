/*
 * Implements the host's file helpers so that every path is taken as UTF-8. On Windows each path
 * and mode is converted to UTF-16 and handed to the wide-character calls; elsewhere the bytes go
 * straight to the C and POSIX calls. readAll and writeAll both go through open, so they get the
 * same path handling. executableDir asks the operating system for the running program's path and
 * cuts it at the last separator.
 */
#include "tools/host/FileSystem.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "platform/Utf16.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vsthost {
namespace fs {

#ifdef _WIN32
std::wstring widen(const std::string& utf8) { return utf16::fromUtf8(utf8); }

std::string narrow(const std::wstring& wide) { return utf16::toUtf8(wide); }

bool exists(const std::string& path) {
  return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::FILE* open(const std::string& path, const char* mode) {
  return _wfopen(widen(path).c_str(), widen(mode).c_str());
}

std::string executableDir() {
  // 32768 wide characters fits the longest extended-length path Windows allows.
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, &buf[0], static_cast<DWORD>(buf.size()));
  // n counts the characters written without the terminator, so this trims the zero padding. On
  // failure n is 0, the search below finds no separator, and the result is ".".
  buf.resize(n);
  // Both separators are accepted, so "C:\tools\vsthost.exe" gives "C:\tools".
  size_t cut = buf.find_last_of(L"\\/");
  return narrow(cut == std::wstring::npos ? std::wstring(L".") : buf.substr(0, cut));
}
#else
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::FILE* open(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::string executableDir() {
  std::string buf(4096, '\0');
  // readlink writes no terminator; the resize below uses the returned length instead.
  ssize_t n = ::readlink("/proc/self/exe", &buf[0], buf.size() - 1);
  if (n <= 0) return ".";
  buf.resize(static_cast<size_t>(n));
  size_t cut = buf.find_last_of('/');
  // For "/usr/bin/vsthost", cut is 8 and the result is "/usr/bin".
  return cut == std::string::npos ? std::string(".") : buf.substr(0, cut);
}
#endif

bool readAll(const std::string& path, std::vector<uint8_t>* data, std::string* error) {
  std::FILE* f = open(path, "rb");
  if (!f) {
    if (error) *error = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  // The caller's vector is cleared only once the file has opened, so a failed open leaves it
  // untouched.
  data->clear();
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data->insert(data->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok && error) *error = "cannot read '" + path + "'";
  return ok;
}

bool writeAll(const std::string& path, const std::vector<uint8_t>& data, std::string* error) {
  std::FILE* f = open(path, "wb");
  if (!f) {
    if (error) *error = "cannot create '" + path + "': " + std::strerror(errno);
    return false;
  }
  // An empty vector skips fwrite and still leaves an empty file.
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Buffered bytes may only be written, and may only fail, at fclose, so its result counts too;
  // fclose runs even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok && error) *error = "cannot write '" + path + "'";
  return ok;
}

}  // namespace fs
}  // namespace vsthost
