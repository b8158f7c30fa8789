// The few file-system calls the host needs, with UTF-8 paths on every
// platform (Windows needs the wide-character calls for non-ASCII names).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vsthost {
namespace fs {

bool exists(const std::string& path);
std::FILE* open(const std::string& path, const char* mode);

// Whole-file helpers; false with `error` filled on failure.
bool readAll(const std::string& path, std::vector<uint8_t>* data, std::string* error);
bool writeAll(const std::string& path, const std::vector<uint8_t>& data, std::string* error);

// The folder of the running executable, without a trailing separator.
std::string executableDir();

#ifdef _WIN32
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
#endif

}  // namespace fs
}  // namespace vsthost
