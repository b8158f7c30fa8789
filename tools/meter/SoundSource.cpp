#include "tools/meter/SoundSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tools/host/SignalGenerator.h"

namespace {

class BufferSource : public SoundSource {
 public:
  explicit BufferSource(vsthost::AudioBuffer audio) : audio_(std::move(audio)) {}
  int32_t read(float* left, float* right, int32_t n) override {
    const size_t total = audio_.frames();
    const int32_t m = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), total - at_));
    const std::vector<float>& l = audio_.channels[0];
    const std::vector<float>& r = audio_.channels.size() > 1 ? audio_.channels[1] : l;
    std::copy(l.begin() + static_cast<long>(at_), l.begin() + static_cast<long>(at_ + m), left);
    std::copy(r.begin() + static_cast<long>(at_), r.begin() + static_cast<long>(at_ + m), right);
    at_ += static_cast<size_t>(m);
    return m;
  }
  double sampleRate() const override { return audio_.sampleRate; }
  int64_t totalFrames() const override { return static_cast<int64_t>(audio_.frames()); }
  int channels() const override { return static_cast<int>(audio_.channels.size()); }

 private:
  vsthost::AudioBuffer audio_;
  size_t at_ = 0;
};

// Streams, so that an hour-long file needs no hour of memory.
class SndfileSource : public SoundSource {
 public:
  SndfileSource(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}
  ~SndfileSource() override { sf_close(file_); }
  int32_t read(float* left, float* right, int32_t n) override {
    interleaved_.resize(static_cast<size_t>(n) * static_cast<size_t>(info_.channels));
    const sf_count_t got = sf_readf_float(file_, interleaved_.data(), n);
    const int c = info_.channels;
    for (sf_count_t i = 0; i < got; ++i) {
      left[i] = interleaved_[static_cast<size_t>(i * c)];
      right[i] = c > 1 ? interleaved_[static_cast<size_t>(i * c + 1)] : left[i];
    }
    return static_cast<int32_t>(got);
  }
  double sampleRate() const override { return info_.samplerate; }
  int64_t totalFrames() const override { return info_.frames; }
  int channels() const override { return info_.channels; }

 private:
  SNDFILE* file_;
  SF_INFO info_;
  std::vector<float> interleaved_;
};

float dbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Reference tone, a louder tone, silence, noise, a clipping tone, short
// bursts and silence again: something for every meter's ballistics.
vsthost::AudioBuffer programme(double rate) {
  vsthost::AudioBuffer audio;
  audio.sampleRate = rate;
  audio.channels.assign(2, {});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
  // Samples are clipped to full scale, as a converter would.
  auto tone = [&](double freq, double db, double seconds, double rightDb) {
    const size_t n = static_cast<size_t>(seconds * rate);
    const size_t at = audio.channels[0].size();
    for (size_t i = 0; i < n; ++i) {
      const float s =
          static_cast<float>(std::sin(2.0 * M_PI * freq * static_cast<double>(at + i) / rate));
      audio.channels[0].push_back(std::clamp(dbToGain(db) * s, -1.0f, 1.0f));
      audio.channels[1].push_back(std::clamp(dbToGain(rightDb) * s, -1.0f, 1.0f));
    }
  };
  auto noise = [&](double db, double seconds) {
    const size_t n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i) {
      audio.channels[0].push_back(dbToGain(db) * uni(rng));
      audio.channels[1].push_back(dbToGain(db) * uni(rng));
    }
  };
  tone(1000, -18, 2.0, -18);
  tone(1000, -8, 1.0, -14);
  tone(1000, -200, 1.0, -200);
  noise(-20, 2.0);
  tone(997, 6.0, 0.5, -3);  // left clips
  for (int b = 0; b < 10; ++b) {
    tone(5000, -6, 0.01, -6);
    tone(5000, -200, 0.19, -200);
  }
  tone(1000, -200, 1.5, -200);
  return audio;
}

}  // namespace

std::unique_ptr<SoundSource> SoundSource::openFile(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    if (error) *error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate <= 0) {
    sf_close(file);
    if (error) *error = path + ": no audio in it";
    return nullptr;
  }
  return std::make_unique<SndfileSource>(file, info);
}

std::unique_ptr<SoundSource> SoundSource::generate(const std::string& signal, double rate,
                                                   std::string* error) {
  if (signal == "programme" || signal == "program") return fromBuffer(programme(rate));
  vsthost::SignalGenerator gen;
  if (!gen.parse(signal, error)) return nullptr;
  return fromBuffer(gen.render(rate, 2));
}

std::unique_ptr<SoundSource> SoundSource::fromBuffer(vsthost::AudioBuffer audio) {
  if (audio.channels.empty()) audio.channels.assign(1, {});
  return std::make_unique<BufferSource>(std::move(audio));
}
