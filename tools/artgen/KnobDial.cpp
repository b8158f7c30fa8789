#include "tools/artgen/KnobDial.h"

double KnobDial::angle(int frame) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  return (225.0 - 270.0 * frame / (kFrames - 1)) * kDeg;
}
