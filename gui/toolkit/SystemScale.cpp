#include "gui/toolkit/SystemScale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>

#include "gui/toolkit/cairo/X11Handles.h"
#endif

namespace systemscale {
namespace {

// The number at the start of `text`, always with a decimal point: strtod
// follows LC_NUMERIC, which a host may have set to a decimal comma, and a
// plug-in must not change that locale, which belongs to the whole process.
double positive(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  double value = 0;
  const std::from_chars_result read = std::from_chars(text, text + std::strlen(text), value);
  if (read.ec != std::errc() || !std::isfinite(value) || value <= 0) return 0;
  return value;
}

// The value of `name` in an X resource string ("Name:\tvalue" lines).
std::string resource(const char* resources, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* line = resources; line != nullptr && *line != '\0';) {
    const char* next = std::strchr(line, '\n');
    if (std::strncmp(line, name, length) == 0) {
      const char* p = line + length;
      while (*p == ' ' || *p == '\t') ++p;
      if (*p == ':') {
        ++p;
        while (*p == ' ' || *p == '\t') ++p;
        return std::string(p, next != nullptr ? next : p + std::strlen(p));
      }
    }
    line = next != nullptr ? next + 1 : nullptr;
  }
  return std::string();
}

}  // namespace

double fromDesktop(const char* xResources, const char* gdkScale, const char* qtScale) {
  const double dpi = positive(resource(xResources, "Xft.dpi").c_str());
  if (dpi > 0) return dpi / 96.0;
  if (const double gdk = positive(gdkScale); gdk > 0) return gdk;
  return positive(qtScale);
}

double current(void* window) {
#ifdef _WIN32
  // Windows 10 (1607) on: per monitor, and 96 for windows the system stretches.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window != nullptr && dpiForWindow != nullptr) {
    const UINT dpi = dpiForWindow(static_cast<HWND>(window));
    if (dpi > 0) return dpi / 96.0;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi / 96.0 : 0;
#else
  (void)window;
  const X11Display display = openOwnDisplay();
  const char* resources = display != nullptr ? XResourceManagerString(display.get()) : nullptr;
  return fromDesktop(resources, std::getenv("GDK_SCALE"), std::getenv("QT_SCALE_FACTOR"));
#endif
}

}  // namespace systemscale
