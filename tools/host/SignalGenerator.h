// Test signals for offline runs: "sine:FREQ:DBFS:SECONDS",
// "noise:DBFS:SECONDS" (white, uniform, peak at DBFS, the same sequence
// every run) and "silence:SECONDS".
#pragma once

#include <string>

#include "tools/host/AudioBuffer.h"

namespace vsthost {

class SignalGenerator {
 public:
  enum class Kind { Sine, Noise, Silence };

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
