// The fixed-decimals number text and the compact frequency text shared by
// every parameter display, the engines and the strips.
#pragma once

// Writes value with `decimals` fraction digits (0: no point) into text:
// at most 8 characters plus the terminator. Values above 99999999, below
// -9999999 or not finite leave text unchanged.
void formatNumber(double value, int decimals, char* text);

// Frequency in the compact form: "20.0", "200", "1k25", "15k5", "30k".
void formatFrequency(double hz, char* text);
