// Reads and writes RIFF/WAVE files ourselves, so that the Windows build
// needs no audio-file library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/AudioBuffer.h"

namespace vsthost {

enum class SampleFormat { Pcm16, Pcm24, Float32 };

class WavFile {
 public:
  // Reads 8/16/24/32-bit PCM and 32/64-bit float, plain or extensible.
  static bool read(const std::string& path, AudioBuffer* out, std::string* error);
  static bool write(const std::string& path, const AudioBuffer& audio, SampleFormat format,
                    std::string* error);

  static bool decode(const std::vector<uint8_t>& bytes, AudioBuffer* out, std::string* error);
  // PCM is clipped to full scale; NaN becomes 0. Empty when the header
  // cannot describe the audio (no channels, too many, too long).
  static std::vector<uint8_t> encode(const AudioBuffer& audio, SampleFormat format);

  // "pcm16", "pcm24" or "float".
  static bool parseFormat(const std::string& name, SampleFormat* format);
};

}  // namespace vsthost
