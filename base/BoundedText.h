// Copies of text into buffers someone else sized: never past the capacity
// given, always terminated.
#pragma once

#include <cstddef>

// Capacity, terminator included, for parameter display and label texts and
// the engines' setting texts. The interface says 8, yet "Instance" and
// "-18.0dBFS" are longer and hosts really pass 64 to 256 bytes; 32 holds
// every such text we write and fits every buffer hosts and our panels pass.
constexpr size_t kParamTextBytes = 32;

// Writes src, cut to capacity - 1 characters, and a terminator; returns the
// length written. A null src writes an empty text.
size_t copyBounded(char* dst, size_t capacity, const char* src);
// Writes src after the text already in dst, within the same capacity;
// returns the whole length.
size_t appendBounded(char* dst, size_t capacity, const char* src);
