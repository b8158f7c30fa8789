// libsndfile reads what we write and writes what we read: an outside check
// of our WAV code, Linux only.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "tests/tools/TestFiles.h"
#include "tools/host/WavFile.h"

namespace {

using vsthost::AudioBuffer;
using vsthost::SampleFormat;
using vsthost::WavFile;

// Three channels of 257 frames: (n*37 + c*11) mod 200, mapped to -1.0..0.99 in steps of 0.01, with
// the channels offset so that a swapped channel shows. For n=1, c=1 that is 48, giving -0.52.
// Three channels of 24-bit samples make the data 2313 bytes, an odd size.
AudioBuffer testSignal() {
  AudioBuffer a;
  a.sampleRate = 96000.0;
  a.channels.assign(3, std::vector<float>(257));
  for (size_t c = 0; c < 3; ++c)
    for (size_t n = 0; n < 257; ++n)
      a.channels[c][n] = static_cast<float>(((n * 37 + c * 11) % 200) / 100.0 - 1.0);
  return a;
}

// Pairs our sample format with libsndfile's subtype code and the largest error one conversion may
// add: one 16- or 24-bit step, or none for float.
struct Case {
  SampleFormat ours;
  int theirs;
  double tolerance;
};

const Case kCases[] = {
    {SampleFormat::Pcm16, SF_FORMAT_PCM_16, 1.0 / 32768.0},
    {SampleFormat::Pcm24, SF_FORMAT_PCM_24, 1.0 / 8388608.0},
    {SampleFormat::Float32, SF_FORMAT_FLOAT, 0.0},
};

TEST(WavFileAgainstLibsndfile, LibsndfileReadsOurFiles) {
  const AudioBuffer in = testSignal();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.theirs);
    const std::string path = testfiles::scratch("ours.wav");
    ASSERT_TRUE(WavFile::write(path, in, c.ours, nullptr));
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 96000);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(info.frames, 257);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, c.theirs);
    std::vector<float> frames(257 * 3);
    // SFC_SET_NORM_FLOAT makes libsndfile scale integers to -1..1 floats, the range AudioBuffer
    // uses; frames come back interleaved, hence the index n*3+ch.
    sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    ASSERT_EQ(sf_readf_float(f, frames.data(), 257), 257);
    sf_close(f);
    for (size_t n = 0; n < 257; ++n)
      for (size_t ch = 0; ch < 3; ++ch)
        ASSERT_NEAR(frames[n * 3 + ch], in.channels[ch][n], c.tolerance) << n << "/" << ch;
  }
}

// libsndfile writes PCM with a full scale of 0x7FFF, we read with 0x8000:
// up to one more step of difference.
TEST(WavFileAgainstLibsndfile, WeReadLibsndfilesFiles) {
  const AudioBuffer in = testSignal();
  // Both the plain and the extensible container are written, so our reader is checked on both fmt
  // layouts.
  for (int container : {SF_FORMAT_WAV, SF_FORMAT_WAVEX}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::to_string(container) + "/" + std::to_string(c.theirs));
      const std::string path = testfiles::scratch("theirs.wav");
      SF_INFO info{};
      info.samplerate = 96000;
      info.channels = 3;
      info.format = container | c.theirs;
      SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
      ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
      std::vector<float> frames(257 * 3);
      for (size_t n = 0; n < 257; ++n)
        for (size_t ch = 0; ch < 3; ++ch) frames[n * 3 + ch] = in.channels[ch][n];
      sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
      ASSERT_EQ(sf_writef_float(f, frames.data(), 257), 257);
      sf_close(f);

      AudioBuffer out;
      std::string error;
      ASSERT_TRUE(WavFile::read(path, &out, &error)) << error;
      EXPECT_EQ(out.sampleRate, 96000.0);
      ASSERT_EQ(out.channels.size(), 3u);
      ASSERT_EQ(out.frames(), 257u);
      for (size_t ch = 0; ch < 3; ++ch)
        for (size_t n = 0; n < 257; ++n)
          ASSERT_NEAR(out.channels[ch][n], in.channels[ch][n], 2 * c.tolerance) << n << "/" << ch;
    }
  }
}

}  // namespace
