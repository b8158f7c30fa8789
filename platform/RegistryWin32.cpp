/*
 * Implements the registry calls on the real HKEY_CURRENT_USER hive, converting UTF-8 key and value
 * names to UTF-16 for the wide Win32 calls. Each call opens or creates its key, does one operation
 * and closes the key through RegistryKey on every return path. setStoreRoot is empty here because
 * the hive has no folder to move.
 */
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/Registry.h"
#include "platform/RegistryKey.h"
#include "platform/Utf16.h"

namespace registry {

bool readValue(const char* keyPath, const char* valueName, void* buf, uint32_t bufSize,
               uint32_t* type, uint32_t* size) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, utf16::fromUtf8(keyPath).c_str(), 0, KEY_QUERY_VALUE,
                    &opened) != ERROR_SUCCESS)
    return false;
  const RegistryKey key(opened);
  DWORD t = 0;
  // Passing 0 as the capacity when buf is null turns the call into a size query: only the type and
  // the stored size come back.
  DWORD n = buf != nullptr ? bufSize : 0;
  LONG r = RegQueryValueExW(key.get(), utf16::fromUtf8(valueName).c_str(), nullptr, &t,
                            static_cast<LPBYTE>(buf), &n);
  // ERROR_MORE_DATA still counts as found, and n then holds the full stored size, so a too-small
  // buffer gives true with *size larger than bufSize, as the header promises.
  if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) return false;
  if (type != nullptr) *type = t;
  if (size != nullptr) *size = n;
  return true;
}

bool writeValue(const char* keyPath, const char* valueName, uint32_t type, const void* data,
                uint32_t size) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY created = nullptr;
  // Opens the key if it exists and creates the whole missing path if not, so the first write needs
  // no separate create step.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, utf16::fromUtf8(keyPath).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &created, nullptr) != ERROR_SUCCESS)
    return false;
  const RegistryKey key(created);
  const LONG r = RegSetValueExW(key.get(), utf16::fromUtf8(valueName).c_str(), 0, type,
                                static_cast<const BYTE*>(data), size);
  return r == ERROR_SUCCESS;
}

bool deleteValue(const char* keyPath, const char* valueName) {
  if (keyPath == nullptr || valueName == nullptr) return false;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, utf16::fromUtf8(keyPath).c_str(), 0, KEY_SET_VALUE,
                    &opened) != ERROR_SUCCESS)
    return false;
  const RegistryKey key(opened);
  const LONG r = RegDeleteValueW(key.get(), utf16::fromUtf8(valueName).c_str());
  return r == ERROR_SUCCESS;
}

void setStoreRoot(const char*) {}

}  // namespace registry
#endif
