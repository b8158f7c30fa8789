#include "gui/strips/TypedFrequency.h"

#include <cmath>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// v = ln(f / base) / ln(100), clamped; frequencies at or below 0 give 0.
float logPosition(double hz, double base) {
  if (!(hz > 0.0)) return 0.0f;
  const double v = std::log(hz / base) / std::log(100.0);
  if (v <= 0.0) return 0.0f;
  if (v >= 1.0) return 1.0f;
  return static_cast<float>(v);
}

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

float typedHighPassValue(const char* text) { return logPosition(typedHertz(text), 20.0); }

float typedLowPassValue(const char* text) {
  double hz = typedHertz(text);
  if (hz >= 0.3 && hz <= 30.0) hz *= 1000.0;
  return logPosition(hz, 300.0);
}
