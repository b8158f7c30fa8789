#include "resources/EmbeddedResource.h"

#ifdef _WIN32

#include <windows.h>

EmbeddedResource::Blob EmbeddedResource::find(int id, Type type) {
  // The plug-in's own module, not the host's executable.
  static const char anchor = 0;
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&anchor), &module))
    return {nullptr, 0};
  const wchar_t* kind = type == kPng ? L"PNG" : type == kPng2x ? L"PNG2X" : RT_FONT;
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), kind);
  if (!info) return {nullptr, 0};
  HGLOBAL handle = LoadResource(module, info);
  const void* data = handle ? LockResource(handle) : nullptr;
  if (!data) return {nullptr, 0};
  return {static_cast<const unsigned char*>(data), SizeofResource(module, info)};
}

#else

#include <cstdint>
#include <cstring>

// Laid out by the generated assembler file: an 8-byte tag, the entry count,
// a reserved word, then per entry id, type, offset from the table's start
// and size, all 32-bit little-endian; the blobs follow.
extern "C" const unsigned char morvane_resource_directory[];

EmbeddedResource::Blob EmbeddedResource::find(int id, Type type) {
  const unsigned char* table = morvane_resource_directory;
  std::uint32_t count = 0;
  std::memcpy(&count, table + 8, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t entry[4];
    std::memcpy(entry, table + 16 + 16 * i, sizeof entry);
    if (entry[0] == static_cast<std::uint32_t>(id) && entry[1] == static_cast<std::uint32_t>(type))
      return {table + entry[2], entry[3]};
  }
  return {nullptr, 0};
}

#endif
