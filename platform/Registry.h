// Per-user settings store with the Windows registry's shape: keys hold
// named values of a type. On Windows it is HKEY_CURRENT_USER itself; on
// Linux a small file store of our own (see RegistryStore).
#pragma once

#include <cstddef>
#include <cstdint>

namespace registry {

// The key under HKEY_CURRENT_USER that holds the plug-in's settings and the
// manual's path; users' registries keep it, so it never changes.
constexpr const char* kSettingsKey = "SOFTWARE\\Orbelune\\RARORAVAZ300";

// The value types we read and write (Windows numbering).
enum ValueType : uint32_t { kNone = 0, kString = 1, kBinary = 3, kDword = 4 };

// Reads a value of any type. Copies at most bufSize bytes into buf and
// returns true only when the value exists; *type and *size receive the
// stored type and the full stored size (which may exceed bufSize). On Linux
// a value missing from the user's store is read from the system-wide store
// of the same layout under each folder of $XDG_CONFIG_DIRS (default
// /etc/xdg) + "/ZTK Morvane/registry".
bool readValue(const char* keyPath, const char* valueName, void* buf, uint32_t bufSize,
               uint32_t* type, uint32_t* size);

// Creates the key if needed and writes one value. Returns false on failure.
bool writeValue(const char* keyPath, const char* valueName, uint32_t type, const void* data,
                uint32_t size);

// Removes one value (tests and tools use this).
bool deleteValue(const char* keyPath, const char* valueName);

// Linux store only: the folder that holds the keys. Empty or null goes
// back to the default, $XDG_CONFIG_HOME (else ~/.config) + "/ZTK Morvane/registry".
// Has no effect on Windows.
void setStoreRoot(const char* dir);

}  // namespace registry
