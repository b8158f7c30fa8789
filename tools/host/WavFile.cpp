#include "tools/host/WavFile.h"

#include <cmath>
#include <cstring>

#include "tools/host/FileSystem.h"

namespace vsthost {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Writes little-endian fields into a buffer sized in advance.
uint8_t* put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  return p + 2;
}

uint8_t* put32(uint8_t* p, uint32_t v) { return put16(put16(p, v & 0xFFFF), v >> 16); }

uint8_t* putTag(uint8_t* p, const char* tag) {
  std::memcpy(p, tag, 4);
  return p + 4;
}

float readSample(const uint8_t* p, uint16_t format, uint16_t bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      uint32_t u = le32(p);
      float f;
      std::memcpy(&f, &u, 4);
      return f;
    }
    uint64_t u = static_cast<uint64_t>(le32(p)) | static_cast<uint64_t>(le32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &u, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(le16(p)) / 32768.0f;
    case 24: {
      // Sign-extend through the top byte of a 32-bit word.
      uint32_t u = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                   static_cast<uint32_t>(p[2]) << 24;
      int32_t v = static_cast<int32_t>(u) >> 8;
      return static_cast<float>(v / 8388608.0);
    }
    default: return static_cast<float>(static_cast<int32_t>(le32(p)) / 2147483648.0);
  }
}

int32_t quantize(float x, double scale) {
  if (std::isnan(x)) return 0;
  double v = std::nearbyint(static_cast<double>(x) * scale);
  if (v > scale - 1) v = scale - 1;
  if (v < -scale) v = -scale;
  return static_cast<int32_t>(v);
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool WavFile::parseFormat(const std::string& name, SampleFormat* format) {
  if (name == "pcm16")
    *format = SampleFormat::Pcm16;
  else if (name == "pcm24")
    *format = SampleFormat::Pcm24;
  else if (name == "float")
    *format = SampleFormat::Float32;
  else
    return false;
  return true;
}

bool WavFile::decode(const std::vector<uint8_t>& bytes, AudioBuffer* out, std::string* error) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return fail(error, "not a RIFF/WAVE file");
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = b + pos;
    size_t chunkSize = le32(chunk + 4);
    size_t avail = size - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || chunkSize > avail) return fail(error, "damaged 'fmt ' chunk");
      format = le16(chunk + 8);
      channels = le16(chunk + 10);
      rate = le32(chunk + 12);
      blockAlign = le16(chunk + 20);
      bits = le16(chunk + 22);
      if (format == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (chunkSize < 40) return fail(error, "damaged extensible 'fmt ' chunk");
        format = le16(chunk + 8 + 24);
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Streamed files may leave the size at a placeholder: take what is there.
      data = chunk + 8;
      dataSize = chunkSize < avail ? chunkSize : avail;
      break;
    }
    pos += 8 + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) return fail(error, "no 'fmt ' chunk");
  if (!data) return fail(error, "no 'data' chunk");
  bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
  if (!pcmOk && !floatOk)
    return fail(error, "unsupported sample format (code " + std::to_string(format) + ", " +
                           std::to_string(bits) + " bits)");
  if (channels == 0 || rate == 0) return fail(error, "no channels or no sample rate");
  const size_t bytesPerSample = bits / 8;
  if (blockAlign != channels * bytesPerSample) return fail(error, "inconsistent block alignment");

  const size_t frames = dataSize / blockAlign;
  out->sampleRate = rate;
  out->channels.assign(channels, std::vector<float>(frames));
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* frame = data + f * blockAlign;
    for (size_t c = 0; c < channels; ++c)
      out->channels[c][f] = readSample(frame + c * bytesPerSample, format, bits);
  }
  return true;
}

namespace {

uint32_t sampleBytes(SampleFormat format) {
  return format == SampleFormat::Pcm16 ? 2 : format == SampleFormat::Pcm24 ? 3 : 4;
}

// The header holds the block alignment in 16 bits and the sizes in 32.
bool fitsHeader(const AudioBuffer& audio, SampleFormat format) {
  const size_t align = audio.channels.size() * sampleBytes(format);
  return align > 0 && align <= 0xFFFF && audio.frames() <= (0xFFFFFFF0u - 64) / align;
}

}  // namespace

std::vector<uint8_t> WavFile::encode(const AudioBuffer& audio, SampleFormat format) {
  if (!fitsHeader(audio, format)) return {};
  const uint32_t channels = static_cast<uint32_t>(audio.channels.size());
  const size_t frames = audio.frames();
  const uint32_t bytesPerSample = sampleBytes(format);
  const bool isFloat = format == SampleFormat::Float32;
  const uint32_t blockAlign = channels * bytesPerSample;
  const uint32_t dataSize = static_cast<uint32_t>(frames * blockAlign);
  const uint32_t rate = static_cast<uint32_t>(std::lround(audio.sampleRate));
  // Non-PCM formats carry a cbSize field and a 'fact' chunk.
  const uint32_t fmtSize = isFloat ? 18 : 16;
  const uint32_t factSize = isFloat ? 12 : 0;

  const uint32_t riffSize = 4 + (8 + fmtSize) + factSize + 8 + dataSize + (dataSize & 1);
  std::vector<uint8_t> out(8 + static_cast<size_t>(riffSize), 0);
  uint8_t* p = out.data();
  p = putTag(p, "RIFF");
  p = put32(p, riffSize);
  p = putTag(p, "WAVE");
  p = putTag(p, "fmt ");
  p = put32(p, fmtSize);
  p = put16(p, isFloat ? kFormatFloat : kFormatPcm);
  p = put16(p, channels);
  p = put32(p, rate);
  p = put32(p, rate * blockAlign);
  p = put16(p, blockAlign);
  p = put16(p, bytesPerSample * 8);
  if (isFloat) {
    p = put16(p, 0);
    p = putTag(p, "fact");
    p = put32(p, 4);
    p = put32(p, static_cast<uint32_t>(frames));
  }
  p = putTag(p, "data");
  p = put32(p, dataSize);
  for (size_t f = 0; f < frames; ++f) {
    for (uint32_t c = 0; c < channels; ++c) {
      const std::vector<float>& ch = audio.channels[c];
      float x = f < ch.size() ? ch[f] : 0.0f;
      switch (format) {
        case SampleFormat::Pcm16: p = put16(p, static_cast<uint32_t>(quantize(x, 32768.0))); break;
        case SampleFormat::Pcm24: {
          uint32_t v = static_cast<uint32_t>(quantize(x, 8388608.0));
          p = put16(p, v & 0xFFFF);
          *p++ = static_cast<uint8_t>(v >> 16);
          break;
        }
        case SampleFormat::Float32: {
          uint32_t u;
          std::memcpy(&u, &x, 4);
          p = put32(p, u);
          break;
        }
      }
    }
  }
  // The pad byte of odd-sized data is already zero.
  return out;
}

bool WavFile::read(const std::string& path, AudioBuffer* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!fs::readAll(path, &bytes, error)) return false;
  std::string why;
  if (!decode(bytes, out, &why)) return fail(error, "'" + path + "': " + why);
  return true;
}

bool WavFile::write(const std::string& path, const AudioBuffer& audio, SampleFormat format,
                    std::string* error) {
  if (audio.channels.empty()) return fail(error, "no channels to write");
  if (audio.channels.size() * sampleBytes(format) > 0xFFFF)
    return fail(error, "'" + path + "': too many channels (" +
                           std::to_string(audio.channels.size()) + ") for a WAVE file");
  if (!fitsHeader(audio, format)) return fail(error, "'" + path + "': too long for a WAVE file");
  return fs::writeAll(path, encode(audio, format), error);
}

}  // namespace vsthost
