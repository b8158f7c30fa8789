/*
 * Checks the WAV reader and writer in process. It runs round trips through scratch files for each
 * written format, hand-built byte images of layouts the writer never produces, and malformed
 * inputs that must fail with a named reason. It also covers the channel-count limits of the header
 * and file errors that must quote the path. Bytes and wave() assemble little-endian headers by
 * hand; encode and decode work in memory, while read and write go through files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/tools/TestFiles.h"
#include "tools/host/WavFile.h"

namespace {

using vsthost::AudioBuffer;
using vsthost::SampleFormat;
using vsthost::WavFile;

// Little-endian building blocks for hand-made files. Byte-wise appends:
// gcc 12 at -O3 warns falsely about vector range inserts.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& tag(const char* t) {
    // Copies exactly four characters, so each tag must be a four-byte chunk id such as "fmt " with
    // its trailing space.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    return *this;
  }
  Bytes& u16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  // Low half first: u32(0x12345678) appends 78 56 34 12.
  Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& raw(std::initializer_list<uint8_t> v) {
    for (uint8_t x : v) b.push_back(x);
    return *this;
  }
};

// RIFF header + fmt chunk; the caller appends the rest and fixes nothing:
// readers must not trust the RIFF size.
Bytes wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes w;
  // Block alignment is bytes per frame. Two 16-bit channels give 4, and the byte rate is the rate
  // times that: 8000 * 4 = 32000.
  uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  w.tag("RIFF").u32(0).tag("WAVE").tag("fmt ").u32(16).u16(format).u16(channels).u32(rate);
  w.u32(rate * align).u16(align).u16(bits);
  return w;
}

struct RoundTripCase {
  SampleFormat format;
  double step;  // one quantisation step
};

TEST(WavFile, RoundTripsEveryWrittenFormat) {
  AudioBuffer in;
  in.sampleRate = 48000.0;
  in.channels = {{0.0f, 0.5f, -0.5f, 0.999f, -1.0f, 1.0e-3f, 1.5f, -2.0f},
                 {-0.25f, 0.25f, 0.0f, 0.125f, 0.3f, -0.3f, std::nanf(""), 0.75f}};
  const RoundTripCase cases[] = {
      {SampleFormat::Pcm16, 1.0 / 32768.0},
      {SampleFormat::Pcm24, 1.0 / 8388608.0},
      {SampleFormat::Float32, 0.0},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    const std::string path = testfiles::scratch("roundtrip.wav");
    std::string error;
    ASSERT_TRUE(WavFile::write(path, in, c.format, &error)) << error;
    AudioBuffer out;
    ASSERT_TRUE(WavFile::read(path, &out, &error)) << error;
    EXPECT_EQ(out.sampleRate, 48000.0);
    ASSERT_EQ(out.channels.size(), 2u);
    ASSERT_EQ(out.frames(), in.frames());
    for (size_t ch = 0; ch < 2; ++ch) {
      for (size_t n = 0; n < in.frames(); ++n) {
        float x = in.channels[ch][n];
        float y = out.channels[ch][n];
        if (c.step == 0.0) {
          if (std::isnan(x))
            EXPECT_TRUE(std::isnan(y));
          else
            EXPECT_EQ(y, x);
          continue;
        }
        // PCM: NaN is silence, overs clip at full scale, the rest rounds.
        double want = std::isnan(x) ? 0.0 : std::fmin(std::fmax(x, -1.0), 1.0 - c.step);
        EXPECT_NEAR(y, want, c.step / 2 + 1e-9) << "channel " << ch << " frame " << n;
      }
    }
  }
}

TEST(WavFile, OddDataIsPaddedAndStillReads) {
  AudioBuffer in;
  in.channels = {{0.1f, 0.2f, 0.3f}};  // 3 frames x 3 bytes: odd
  std::vector<uint8_t> bytes = WavFile::encode(in, SampleFormat::Pcm24);
  // 3 frames x 3 bytes is 9 bytes, so an even total means one pad byte was added. The RIFF size at
  // offset 4 must count that byte: file size minus the 8-byte RIFF header.
  EXPECT_EQ(bytes.size() % 2, 0u);
  uint32_t riffSize;
  std::memcpy(&riffSize, bytes.data() + 4, 4);
  EXPECT_EQ(riffSize, bytes.size() - 8);
  AudioBuffer out;
  ASSERT_TRUE(WavFile::decode(bytes, &out, nullptr));
  EXPECT_EQ(out.frames(), 3u);
}

TEST(WavFile, DecodesFormsWeDoNotWrite) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<float> firstChannel;
  };
  // Extensible 24-bit stereo, two frames.
  Bytes ext;
  // The fmt chunk is 40 bytes with tag 0xFFFE. After the 16 common bytes come extension size 22,
  // 24 valid bits, channel mask 3 and the 16-byte sub-format field.
  ext.tag("RIFF").u32(0).tag("WAVE").tag("fmt ").u32(40).u16(0xFFFE).u16(2).u32(44100);
  ext.u32(44100 * 6).u16(6).u16(24).u16(22).u16(24).u32(3).u16(1);
  ext.raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  // 12 bytes = 2 frames x 2 channels x 3 bytes. The left samples 0x400000 and 0xC00000 read as 0.5
  // and -0.5 of 24-bit full scale.
  ext.tag("data").u32(12).raw({0, 0, 0x40, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0});
  // An unknown chunk of odd size before fmt: its pad byte must be skipped.
  Bytes list;
  list.tag("RIFF").u32(0).tag("WAVE").tag("LIST").u32(3).raw({'a', 'b', 'c', 0});
  Bytes tail = wave(1, 1, 8000, 16);
  // The fmt chunk is borrowed from a fresh wave() header by dropping its first 12 bytes: RIFF,
  // size and WAVE.
  for (size_t i = 12; i < tail.b.size(); ++i) list.b.push_back(tail.b[i]);
  // 0x4000 and 0xC000 are +16384 and -16384 of 32768, i.e. 0.5 and -0.5.
  list.tag("data").u32(4).u16(0x4000).u16(0xC000);
  // A streamed file whose data size was never filled in.
  Bytes streamed = wave(1, 1, 8000, 16);
  // A size of 0xFFFFFFFF must read as running to the end of the file. 0x2000 and 0xE000 are plus
  // and minus 0.25.
  streamed.tag("data").u32(0xFFFFFFFF).u16(0x2000).u16(0xE000);
  // A truncated file ends in the middle of a frame.
  Bytes cut = wave(1, 2, 8000, 16);
  // Size 8 claims two stereo frames, but only 6 bytes follow, so only the one whole frame is
  // expected.
  cut.tag("data").u32(8).u16(0x4000).u16(0x4000).u16(0x2000);
  Bytes u8 = wave(1, 1, 8000, 8);
  // 8-bit samples are unsigned around 0x80: 0xC0 gives (192-128)/128 = 0.5 and 0x00 gives -1.0.
  // The last 0 pads the odd size 3.
  u8.tag("data").u32(3).raw({0x80, 0xC0, 0x00, 0});
  Bytes f64 = wave(3, 1, 8000, 64);
  double d = -0.375;
  uint8_t raw[8];
  std::memcpy(raw, &d, 8);
  f64.tag("data").u32(8).raw({raw[0], raw[1], raw[2], raw[3], raw[4], raw[5], raw[6], raw[7]});
  Bytes s32 = wave(1, 1, 8000, 32);
  // 0xC0000000 as a signed 32-bit value is -2^30, half of 2^31, so -0.5.
  s32.tag("data").u32(4).u32(0xC0000000);

  const Case cases[] = {
      {"extensible pcm24", ext.b, {0.5f, -0.5f}},
      {"odd chunk before fmt", list.b, {0.5f, -0.5f}},
      {"placeholder data size", streamed.b, {0.25f, -0.25f}},
      {"truncated frame", cut.b, {0.5f}},
      {"unsigned 8-bit", u8.b, {0.0f, 0.5f, -1.0f}},
      {"double float", f64.b, {-0.375f}},
      {"pcm32", s32.b, {-0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBuffer out;
    std::string error;
    ASSERT_TRUE(WavFile::decode(c.bytes, &out, &error)) << error;
    ASSERT_FALSE(out.channels.empty());
    EXPECT_EQ(out.channels[0], c.firstChannel);
  }
}

TEST(WavFile, RejectsWhatItCannotRead) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* errorPart;
  };
  Bytes notWave;
  notWave.tag("RIFF").u32(4).tag("AVI ");
  Bytes noFmt;
  noFmt.tag("RIFF").u32(0).tag("WAVE").tag("data").u32(2).u16(0);
  Bytes noData = wave(1, 1, 8000, 16);
  Bytes adpcm = wave(2, 1, 8000, 4);
  adpcm.tag("data").u32(2).u16(0);
  Bytes badAlign = wave(1, 2, 8000, 16);
  // Offset 32 is the block-align field: 12 bytes of RIFF header, 8 of fmt header, then 12 for tag,
  // channels, rate and byte rate. A value of 3 contradicts 2 channels x 2 bytes = 4.
  badAlign.b[32] = 3;
  badAlign.tag("data").u32(4).u32(0);
  Bytes noChannels = wave(1, 0, 8000, 16);
  noChannels.tag("data").u32(2).u16(0);
  Bytes shortFmt;
  shortFmt.tag("RIFF").u32(0).tag("WAVE").tag("fmt ").u32(16).u16(1);

  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"other RIFF form", notWave.b, "not a RIFF/WAVE"},
      {"no fmt", noFmt.b, "no 'fmt '"},
      {"no data", noData.b, "no 'data'"},
      {"compressed", adpcm.b, "unsupported sample format"},
      {"bad block align", badAlign.b, "block alignment"},
      {"no channels", noChannels.b, "no channels"},
      {"fmt cut short", shortFmt.b, "damaged 'fmt '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioBuffer out;
    std::string error;
    EXPECT_FALSE(WavFile::decode(c.bytes, &out, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

// Found by fuzzing: a file of 65535 one-byte channels reads fine, but its
// float copy needs a block alignment beyond the header's 16 bits and was
// written with a wrapped one that no reader accepts.
TEST(WavFile, WritesOnlyWhatItsHeaderCanDescribe) {
  // Each limit is where channels x bytes per sample passes 65535, the largest 16-bit block align.
  // 16383 x 4 = 65532 fits and 16384 x 4 = 65536 does not; 21845 x 3 = 65535 and 32767 x 2 = 65534
  // both fit.
  const struct {
    size_t channels;
    SampleFormat format;
    bool fits;
  } cases[] = {
      {16383, SampleFormat::Float32, true},  {16384, SampleFormat::Float32, false},
      {21845, SampleFormat::Pcm24, true},    {21846, SampleFormat::Pcm24, false},
      {32767, SampleFormat::Pcm16, true},    {32768, SampleFormat::Pcm16, false},
      {65535, SampleFormat::Float32, false},
  };
  const std::string path = testfiles::scratch("wide.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    AudioBuffer in;
    in.sampleRate = 8000.0;
    in.channels.assign(c.channels, std::vector<float>(1, 0.25f));
    std::string error;
    EXPECT_EQ(WavFile::write(path, in, c.format, &error), c.fits) << error;
    // encode reports the same refusal as an empty byte vector.
    EXPECT_EQ(WavFile::encode(in, c.format).empty(), !c.fits);
    if (!c.fits) {
      EXPECT_NE(error.find("channels"), std::string::npos) << error;
      continue;
    }
    AudioBuffer back;
    ASSERT_TRUE(WavFile::read(path, &back, &error)) << error;
    EXPECT_EQ(back.channels.size(), c.channels);
    EXPECT_EQ(back.frames(), 1u);
  }
}

TEST(WavFile, FileErrorsNameTheFile) {
  AudioBuffer out;
  std::string error;
  const std::string missing = testfiles::scratch("missing.wav");
  EXPECT_FALSE(WavFile::read(missing, &out, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;

  AudioBuffer in;
  in.channels = {{0.0f}};
  // The parent folder is never created, so the write fails, and the error must still quote the
  // path.
  const std::string unwritable = testfiles::scratch("no-such-dir/out.wav");
  EXPECT_FALSE(WavFile::write(unwritable, in, SampleFormat::Pcm16, &error));
  EXPECT_NE(error.find(unwritable), std::string::npos) << error;
}

}  // namespace
