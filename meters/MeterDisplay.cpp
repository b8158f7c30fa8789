/*
 * Formats the number into scratch space, then copies it into text and appends the unit.
 */
#include "meters/MeterDisplay.h"

#include "base/BoundedText.h"
#include "base/NumberText.h"

void formatMeterValue(double value, int decimals, const char* unit, char* text) {
  if (text == nullptr) return;
  char number[16] = {'\x01', '\0'};
  formatNumber(value, decimals, number);
  // The marker surviving means no number was written, so text is left as it was.
  if (number[0] == '\x01') return;
  copyBounded(text, kParamTextBytes, number);
  appendBounded(text, kParamTextBytes, unit);
}
