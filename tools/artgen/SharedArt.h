// The controls that every meter family shares: buttons, lamps, the knob
// filmstrip, slider handles, the lag-time body and the strip captions.
#pragma once

class Canvas;

class SharedArt {
 public:
  static void trimHandle(Canvas& c);          // 10001
  static void processButton(Canvas& c);       // 10002
  static void calibrationLamps(Canvas& c);    // 10010
  static void referenceCaption(Canvas& c);    // 10013
  static void calibrationWide(Canvas& c);     // 10014
  static void meterSelector(Canvas& c);       // 10015
  static void calibrationText(Canvas& c);     // 10016
  static void stripsButton(Canvas& c);        // 10025
  static void manualButton(Canvas& c);        // 989
  static void knobFilmstrip(Canvas& c);       // 10003
  static void overLed(Canvas& c);             // 40008
  static void pencilSprite(Canvas& c);        // 10008
  static void filterSection(Canvas& c);       // 10020
  static void filterOnOff(Canvas& c);         // 10021
  static void filterHandle(Canvas& c);        // 10024
  static void labelCaption(Canvas& c);        // 10100
  static void filtersCaption(Canvas& c);      // 10102
  static void filterSectionSmall(Canvas& c);  // 10103
  static void slopeButton(Canvas& c);         // 31001
  static void lagTime(Canvas& c);             // 34001
};
