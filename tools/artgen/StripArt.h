// The strips under the meter, one set per family.
#pragma once

#include "gui/meters/NeedleLaw.h"

class Canvas;

class StripArt {
 public:
  static void label(Canvas& c, NeedleLaw::Meter m);      // 34000 34100 34200
  static void filters(Canvas& c, NeedleLaw::Meter m);    // 31000 31100 31200
  static void collapsed(Canvas& c, NeedleLaw::Meter m);  // 40100 41100 42100
};
