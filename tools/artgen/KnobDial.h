// Geometry of the option-knob filmstrip: where a frame's pointer points and
// where the back panels put the marks around a knob.
#pragma once

class KnobDial {
 public:
  static constexpr int kFrames = 51;
  static constexpr int kWidth = 43;
  static constexpr int kFrameHeight = 41;
  static constexpr double kCentreX = 21.5;  // from the knob rectangle's corner
  static constexpr double kCentreY = 20.5;
  static constexpr double kBodyRadius = 14.5;
  static constexpr double kMarkInner = 17.0;
  static constexpr double kMarkOuter = 21.0;
  static constexpr double kLegendRadius = 26.5;

  // Radians, counter-clockwise from the right: frame 0 at lower left (225
  // degrees), the last frame at lower right (-45 degrees), even steps.
  static double angle(int frame);
};
