#include "base/NumberText.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxChars = 8;

char* writeDigits(unsigned long long v, char* out) {
  char tmp[24];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = tmp[--n];
  return out;
}

}  // namespace

void formatNumber(double value, int decimals, char* text) {
  if (text == nullptr || !std::isfinite(value) || value > 99999999.0 || value < -9999999.0) return;
  if (decimals < 0) decimals = 0;
  if (decimals > 7) decimals = 7;
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  double p = value * scale;
  const double whole = std::trunc(p);
  // Rounds half away from zero, with a little slack for binary fractions
  // such as 1.25 that land just below the half.
  if (std::fabs(p - whole) >= 0.49999)
    p = whole + (p < 0 ? -1.0 : 1.0);
  else
    p = whole;
  const bool negative = p < 0;
  const unsigned long long units = static_cast<unsigned long long>(std::fabs(p));
  const unsigned long long div = static_cast<unsigned long long>(scale);
  const unsigned long long intPart = units / div;
  const unsigned long long fracPart = units % div;

  char buf[40];
  char* out = buf;
  if (negative && units != 0) *out++ = '-';
  out = writeDigits(intPart, out);
  int used = static_cast<int>(out - buf);
  if (decimals > 0 && used + 1 < kMaxChars) {
    *out++ = '.';
    ++used;
    char frac[16];
    unsigned long long f = fracPart;
    for (int i = decimals - 1; i >= 0; --i) {
      frac[i] = static_cast<char>('0' + f % 10);
      f /= 10;
    }
    for (int i = 0; i < decimals && used < kMaxChars; ++i, ++used) *out++ = frac[i];
  }
  *out = '\0';
  std::memcpy(text, buf, static_cast<size_t>(out - buf) + 1);
}

void formatFrequency(double hz, char* text) {
  if (text == nullptr) return;
  if (!std::isfinite(hz) || hz < 0) {
    text[0] = '\0';
    return;
  }
  if (hz < 10.0) {
    formatNumber(hz, 2, text);
  } else if (hz < 100.0) {
    formatNumber(hz, 1, text);
  } else if (hz < 1000.0) {
    formatNumber(hz, 0, text);
  }
  if (hz < 999.5) return;
  // Whole hertz first, so that 2999.9998 reads as 3k and not 2k99.
  const long long whole = static_cast<long long>(hz + 0.5);
  const long long thousands = whole / 1000;
  const int hundreds = static_cast<int>(whole / 100 % 10);
  const int tens = static_cast<int>(whole / 10 % 10);
  if (thousands > 99999) {
    text[0] = '\0';
    return;
  }
  char buf[16];
  char* out = writeDigits(static_cast<unsigned long long>(thousands), buf);
  *out++ = 'k';
  if (hundreds != 0 || tens != 0) {
    *out++ = static_cast<char>('0' + hundreds);
    if (whole < 10000 && tens != 0) *out++ = static_cast<char>('0' + tens);
  }
  *out = '\0';
  std::memcpy(text, buf, static_cast<size_t>(out - buf) + 1);
}
