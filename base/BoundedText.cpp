#include "base/BoundedText.h"

size_t copyBounded(char* dst, size_t capacity, const char* src) {
  if (dst == nullptr || capacity == 0) return 0;
  size_t n = 0;
  if (src != nullptr) {
    for (; n + 1 < capacity && src[n] != '\0'; ++n) dst[n] = src[n];
  }
  dst[n] = '\0';
  return n;
}

size_t appendBounded(char* dst, size_t capacity, const char* src) {
  if (dst == nullptr || capacity == 0) return 0;
  size_t used = 0;
  while (used + 1 < capacity && dst[used] != '\0') ++used;
  return used + copyBounded(dst + used, capacity - used, src);
}
