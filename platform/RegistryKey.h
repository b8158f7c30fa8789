#pragma once
#ifdef _WIN32

#include <windows.h>

#include <memory>
#include <type_traits>

// An open registry key, closed when it goes.
struct RegistryKeyClose {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyClose>;

#endif
