// Where the metering command's audio comes from: a file read in pieces, or
// a signal made in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/host/AudioBuffer.h"

class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Fills up to n frames of both channels (a mono source feeds both);
  // returns the frames written, 0 at the end.
  virtual int32_t read(float* left, float* right, int32_t n) = 0;
  virtual double sampleRate() const = 0;
  virtual int64_t totalFrames() const = 0;
  virtual int channels() const = 0;

  // A WAV (or any libsndfile) file; null with *error set when it cannot be read.
  static std::unique_ptr<SoundSource> openFile(const std::string& path, std::string* error);
  // "sine:FREQ:DBFS:SECONDS", "noise:DBFS:SECONDS", "silence:SECONDS" or
  // "programme" (a short test programme that exercises every meter).
  static std::unique_ptr<SoundSource> generate(const std::string& signal, double rate,
                                               std::string* error);
  // A buffer already in memory.
  static std::unique_ptr<SoundSource> fromBuffer(vsthost::AudioBuffer audio);
};
