// What a frequency typed into a filter readout means. Pure functions, so the
// rules are checked without a window.
#pragma once

// The longest leading decimal number of `text` (optional spaces, sign,
// digits, one point); 0 when there is none. Independent of the C locale,
// whose decimal separator may be a comma.
double leadingDecimal(const char* text);

// Hertz of a typed text: a lower-case k stands for the decimal point of a
// kilohertz figure ("1k5" = 1500), anything else is read as hertz.
double typedHertz(const char* text);

// Normalised HPFreq (20 Hz x 100^v) for a typed text, clamped to 0..1.
float typedHighPassValue(const char* text);

// Normalised LPFreq (300 Hz x 100^v) for a typed text, clamped to 0..1.
// A bare 0.3 to 30 is taken as kilohertz, since no low-pass lies that low.
float typedLowPassValue(const char* text);
