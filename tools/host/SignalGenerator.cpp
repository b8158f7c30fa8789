#include "tools/host/SignalGenerator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vsthost {

namespace {

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(sep, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool number(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(*out);
}

// How far below the top level each note starts, in turn: loud and quiet
// notes mixed, so that peaks, holds and overs all have work.
constexpr double kNoteDrops[] = {0.0, 12.0, 4.0, 20.0, 8.0, 2.0, 16.0, 6.0};
// Each note falls by this much per second (a plucked string).
constexpr double kNoteDecayDbPerSecond = 24.0;

double burstGain(double t) {
  const double notes = t / SignalGenerator::kBurstSeconds;
  const size_t note = static_cast<size_t>(notes);
  const double age = (notes - static_cast<double>(note)) * SignalGenerator::kBurstSeconds;
  const double drop = kNoteDrops[note % (sizeof kNoteDrops / sizeof kNoteDrops[0])];
  return std::pow(10.0, -(drop + kNoteDecayDbPerSecond * age) / 20.0);
}

}  // namespace

bool SignalGenerator::parse(const std::string& text, std::string* error) {
  std::vector<std::string> p = split(text, ':');
  double freq = 0.0, db = 0.0, secs = 0.0;
  bool ok = false;
  if ((p[0] == "sine" || p[0] == "bursts") && p.size() == 4) {
    ok = number(p[1], &freq) && number(p[2], &db) && number(p[3], &secs) && freq > 0.0;
    kind_ = p[0] == "sine" ? Kind::Sine : Kind::Bursts;
  } else if (p[0] == "noise" && p.size() == 3) {
    ok = number(p[1], &db) && number(p[2], &secs);
    kind_ = Kind::Noise;
  } else if (p[0] == "silence" && p.size() == 2) {
    ok = number(p[1], &secs);
    kind_ = Kind::Silence;
  }
  // An hour is far beyond any test and keeps the buffer size sane.
  ok = ok && secs > 0.0 && secs <= 3600.0;
  if (!ok) {
    if (error)
      *error = "bad signal '" + text +
               "' (expected sine:FREQ:DBFS:SECONDS, noise:DBFS:SECONDS, silence:SECONDS or "
               "bursts:FREQ:DBFS:SECONDS)";
    return false;
  }
  frequency_ = freq;
  levelDb_ = db;
  seconds_ = secs;
  return true;
}

AudioBuffer SignalGenerator::render(double sampleRate, int channels) const {
  const size_t frames = static_cast<size_t>(std::llround(seconds_ * sampleRate));
  const double amplitude = std::pow(10.0, levelDb_ / 20.0);
  AudioBuffer out;
  out.sampleRate = sampleRate;
  out.channels.assign(static_cast<size_t>(channels), std::vector<float>(frames, 0.0f));
  for (int c = 0; c < channels; ++c) {
    std::vector<float>& ch = out.channels[static_cast<size_t>(c)];
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(c + 1);  // xorshift32, never zero
    for (size_t n = 0; n < frames; ++n) {
      if (kind_ == Kind::Sine || kind_ == Kind::Bursts) {
        const double kTwoPi = 6.283185307179586;
        const double t = static_cast<double>(n) / sampleRate;
        // Phase from the sample index, not accumulated, so long runs do not drift.
        double phase = std::fmod(frequency_ * t, 1.0);
        const double gain = kind_ == Kind::Bursts ? amplitude * burstGain(t) : amplitude;
        ch[n] = static_cast<float>(gain * std::sin(kTwoPi * phase));
      } else if (kind_ == Kind::Noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        ch[n] = static_cast<float>(amplitude * (state / 2147483647.5 - 1.0));
      }
    }
  }
  return out;
}

}  // namespace vsthost
