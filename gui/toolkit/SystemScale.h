#pragma once

// The scale the desktop asks applications to draw at, 0 where it says none.
namespace systemscale {

// Linux: Xft.dpi from the X resource string (96 dpi is 1), else GDK_SCALE,
// else QT_SCALE_FACTOR. Values that are no positive finite number count as unset.
double fromDesktop(const char* xResources, const char* gdkScale, const char* qtScale);

// What this machine's desktop says now. Windows: the DPI of `window` (an
// HWND) where the system tells one per window, else the screen's (96 dpi is
// 1); elsewhere `window` is not asked.
double current(void* window = nullptr);

}  // namespace systemscale
