#include "gui/strips/TypedFrequency.h"

#include <string>

#include "base/ParameterRanges.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double leadingDecimal(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  double whole = 0.0;
  bool anyDigit = false;
  for (; isDigit(*p); ++p) {
    whole = whole * 10.0 + (*p - '0');
    anyDigit = true;
  }
  double fraction = 0.0;
  if (*p == '.') {
    double scale = 0.1;
    for (++p; isDigit(*p); ++p, scale *= 0.1) {
      fraction += (*p - '0') * scale;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0.0;
  const double v = whole + fraction;
  return negative ? -v : v;
}

double typedHertz(const char* text) {
  if (text == nullptr) return 0.0;
  std::string s(text);
  const size_t k = s.find('k');
  if (k == std::string::npos) return leadingDecimal(s.c_str());
  s[k] = '.';
  return leadingDecimal(s.c_str()) * 1000.0;
}

float typedHighPassValue(const char* text) { return ranges::highPassValue(typedHertz(text)); }

float typedLowPassValue(const char* text) {
  double hz = typedHertz(text);
  if (hz >= 0.3 && hz <= 30.0) hz *= 1000.0;
  return ranges::lowPassValue(hz);
}
