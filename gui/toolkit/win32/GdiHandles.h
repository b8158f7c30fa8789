#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// GDI objects and device contexts we made, given back when they go.
struct GdiDeleteObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleteObject>;

struct GdiDeleteDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, GdiDeleteDc>;

// A window's DC from GetDC, handed back to that window.
struct GdiReleaseDc {
  HWND window;
  void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
using WindowDc = std::unique_ptr<std::remove_pointer_t<HDC>, GdiReleaseDc>;
