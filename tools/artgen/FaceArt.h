// The meter faces. Every mark is placed with NeedleLaw, the function the
// needle views turn readings into angles with.
#pragma once

class Canvas;

class FaceArt {
 public:
  // Each draws one face with its view's top-left corner at (x0, y0).
  static void vu(Canvas& c, double x0, double y0, int backLight);
  static void ppm(Canvas& c, double x0, double y0);
  static void rms(Canvas& c, double x0, double y0);

  static void vuFaces(Canvas& c);  // 40007: the five back-light frames
};
