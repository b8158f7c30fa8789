// Test signals: "sine:FREQ:DBFS:SECONDS", "noise:DBFS:SECONDS" (white,
// uniform, peak at DBFS, the same sequence every run), "silence:SECONDS"
// and "bursts:FREQ:DBFS:SECONDS" (notes of the tone that start every
// kBurstSeconds at levels up to DBFS and die away, so that needles keep
// moving as they do with music).
#pragma once

#include <string>

#include "tools/host/AudioBuffer.h"

namespace vsthost {

class SignalGenerator {
 public:
  enum class Kind { Sine, Noise, Silence, Bursts };
  static constexpr double kBurstSeconds = 0.25;

  // False with `error` filled when the text is not one of the forms above.
  bool parse(const std::string& text, std::string* error);
  AudioBuffer render(double sampleRate, int channels) const;

  Kind kind() const { return kind_; }
  double frequency() const { return frequency_; }
  double levelDb() const { return levelDb_; }
  double seconds() const { return seconds_; }

 private:
  Kind kind_ = Kind::Silence;
  double frequency_ = 0.0;
  double levelDb_ = 0.0;
  double seconds_ = 0.0;
};

}  // namespace vsthost
