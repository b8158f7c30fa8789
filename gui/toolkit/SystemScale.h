#pragma once

// The scale the desktop asks applications to draw at, 0 where it says none.
namespace systemscale {

// Linux: Xft.dpi from the X resource string (96 dpi is 1), else GDK_SCALE,
// else QT_SCALE_FACTOR. Values that are no positive finite number count as unset.
double fromDesktop(const char* xResources, const char* gdkScale, const char* qtScale);

// What this machine's desktop says now (on Windows nothing yet: 0).
double current();

}  // namespace systemscale
