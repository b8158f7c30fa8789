// Display text of an engine parameter: a fixed-decimals number directly
// followed by its unit ("-18.0dBFS", "300ms", "1.00s").
#pragma once

// Writes at most kParamTextBytes; leaves text unchanged when the number
// cannot be shown.
void formatMeterValue(double value, int decimals, const char* unit, char* text);
