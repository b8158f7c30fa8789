#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/Registry.h"
#include "platform/RegistryKey.h"

namespace registry {
namespace {

std::wstring widen(const char* s) {
  if (s == nullptr) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, &w[0], n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

}  // namespace

bool readValue(const char* keyPath, const char* valueName, void* buf, uint32_t bufSize,
               uint32_t* type, uint32_t* size) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS)
    return false;
  const RegistryKey key(opened);
  DWORD t = 0;
  DWORD n = buf != nullptr ? bufSize : 0;
  LONG r = RegQueryValueExW(key.get(), widen(valueName).c_str(), nullptr, &t,
                            static_cast<LPBYTE>(buf), &n);
  if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) return false;
  if (type != nullptr) *type = t;
  if (size != nullptr) *size = n;
  return true;
}

bool writeValue(const char* keyPath, const char* valueName, uint32_t type, const void* data,
                uint32_t size) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS)
    return false;
  const RegistryKey key(created);
  const LONG r = RegSetValueExW(key.get(), widen(valueName).c_str(), 0, type,
                                static_cast<const BYTE*>(data), size);
  return r == ERROR_SUCCESS;
}

bool deleteValue(const char* keyPath, const char* valueName) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, widen(keyPath).c_str(), 0, KEY_SET_VALUE, &opened) !=
      ERROR_SUCCESS)
    return false;
  const RegistryKey key(opened);
  const LONG r = RegDeleteValueW(key.get(), widen(valueName).c_str());
  return r == ERROR_SUCCESS;
}

void setStoreRoot(const char*) {}

}  // namespace registry
#endif
