// Any bytes as a WAV file for the tools' reader: no crash, no read beyond
// the bytes, and what it accepts is whole and survives a write and a read.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/Invariants.h"
#include "tools/host/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A vector of exactly the file's size, so that any overrun is caught.
  const std::vector<uint8_t> bytes(data, data + size);
  vsthost::AudioBuffer audio;
  std::string error;
  if (!vsthost::WavFile::decode(bytes, &audio, &error)) {
    Invariants::require(!error.empty(), "a refused file without a reason");
    return 0;
  }
  Invariants::require(!audio.channels.empty(), "a file without channels was accepted");
  Invariants::require(audio.sampleRate > 0.0 && std::isfinite(audio.sampleRate),
                      "accepted file has no usable sample rate");
  const size_t frames = audio.frames();
  for (const auto& ch : audio.channels)
    Invariants::require(ch.size() == frames, "channels of different lengths");
  Invariants::require(frames * audio.channels.size() * 1 <= size, "more samples than bytes");

  vsthost::AudioBuffer back;
  const std::vector<uint8_t> written =
      vsthost::WavFile::encode(audio, vsthost::SampleFormat::Float32);
  // Refusing is fine (a float copy of 65535 byte-wide channels has no header);
  // writing a file that does not read back is not.
  if (written.empty()) {
    Invariants::require(audio.channels.size() * 4 > 0xFFFF, "a small file cannot be written");
    return 0;
  }
  Invariants::require(vsthost::WavFile::decode(written, &back, &error), "our own file is refused");
  Invariants::require(back.channels.size() == audio.channels.size() && back.frames() == frames,
                      "our own file reads back with another shape");
  for (size_t c = 0; c < audio.channels.size(); ++c)
    Invariants::require(Invariants::sameBits(back.channels[c], audio.channels[c]),
                        "float samples change through a write and a read");
  return 0;
}
