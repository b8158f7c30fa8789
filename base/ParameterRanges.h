// The effect's own parameters as quantities: trim, filter frequencies, lag
// and the discrete choices. The audio path, the display texts, the editor
// and the tests all go through these, so each law exists once.
#pragma once

#include <cstddef>

namespace ranges {

// NaN -> 0, then clamped to 0..1.
float clampUnit(float v);
// int(v x steps + 0.5) of the clamped value: one of steps + 1 choices.
int choice(float v, int steps);
inline int onOff(float v) { return choice(v, 1); }
inline int threeWay(float v) { return choice(v, 2); }

// Trim: -20..+20 dB in 0.1 dB steps, in single precision as sessions saved
// the gain from it.
constexpr int kTrimSteps = 400;
float trimDb(float v);
// 10^(dB/20), computed in double.
float trimGain(float db);
// The value nearest a typed dB figure, clamped; NaN reads as 0 dB.
float trimValue(double db);
// "-20.0dB"
void trimText(float db, char* text, size_t capacity);

// Two decades from the lowest frequency, computed in double.
constexpr double kHighPassLowestHz = 20.0;
constexpr double kLowPassLowestHz = 300.0;
double highPassHz(float v);
double lowPassHz(float v);
// The value of a frequency, clamped; 0 for anything not above 0 Hz.
float highPassValue(double hz);
float lowPassValue(double hz);
// "20.0", "200", "1k25", "30k"
void frequencyText(double hz, char* text, size_t capacity);

// Display lag: 0..999 ms, one millisecond per 1/999 of the range.
constexpr int kMaxLagMs = 999;
constexpr float kLagValuePerMs = 1.0f / 999.0f;
int lagMs(float v);
float lagValue(double ms);
// "500 ms"
void lagText(int ms, char* text, size_t capacity);

}  // namespace ranges
