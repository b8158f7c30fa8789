/*
 * Runs the vsthost command-line tool end to end against the echo test plug-in, with no separate
 * process. Each test builds the argument list a user would type and passes it through
 * CommandLine::parse and HostTool::run, with string streams in place of stdout and stderr. It then
 * checks the exit code and the printed text. Some tests also read back the WAV or chunk files the
 * tool wrote, to check the bytes and samples themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/tools/EchoProtocol.h"
#include "tests/tools/TestFiles.h"
#include "tools/host/FileSystem.h"
#include "tools/host/HostTool.h"
#include "tools/host/WavFile.h"

namespace {

using vsthost::HostTool;

// The result of one run: the exit code plus everything written to the two streams.
struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// The command as a user runs it, minus the process boundary.
ToolRun vsthost(std::vector<std::string> args) {
  vsthost::Options options;
  std::string error;
  // A parse failure never reaches HostTool: the result is kUsage, with the parser's message as the
  // whole of stderr.
  if (!vsthost::CommandLine::parse(args, &options, &error)) return {HostTool::kUsage, "", error};
  std::ostringstream out, err;
  HostTool tool(out, err);
  int code = tool.run(options);
  return {code, out.str(), err.str()};
}

// Namespace-scope path, resolved once at static initialisation and shared by every test below.
const std::string kEcho = testfiles::module(ECHO_MODULE);

TEST(HostTool, InfoDescribesThePlugin) {
  ToolRun r = vsthost({kEcho, "info", "--can-do", "2in2ou"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Each line is searched as a substring of the whole output, so order and extra lines do not
  // matter, while the trailing newline pins where each value ends. Only the misspelled "2in2ou" is
  // passed with --can-do, yet "2in2out" and "receiveVstEvents" are expected too, so the tool also
  // prints answers to can-do queries of its own.
  for (const char* line :
       {"entry:          VSTPluginMain\n", "name:           Echo Test\n",
        "vendor:         ZTK Test Vendor\n", "product:        Echo Test Product\n",
        "vendor version: 1234\n", "unique id:      'Echo' (0x4563686F)\n", "version:        7\n",
        "flags:          0x30 CanReplacing ProgramChunks\n", "inputs:         2\n",
        "parameters:     4\n", "category:       1 (Effect)\n",
        "out    1        \"Echo Out 2\" flags 0x3\n", "  2in2out                yes (1)\n",
        "  receiveVstEvents       no (-1)\n", "  2in2ou                 don't know (0)\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << r.out;
  }
}

TEST(HostTool, ParamsListsEveryParameterAfterTheSets) {
  ToolRun r = vsthost({kEcho, "params", "--set", "0=0.25", "--set", "2=1"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The first line is a header and every following line is one parameter, so the echo plug-in's
  // four parameters give exactly four rows.
  std::istringstream lines(r.out);
  std::string header, line;
  std::getline(lines, header);
  EXPECT_NE(header.find("name"), std::string::npos);
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 4u) << r.out;
  EXPECT_NE(rows[0].find("Gain"), std::string::npos) << rows[0];
  // The gain row shows the plug-in's own display text for 0.25, while the switch row shows the raw
  // value with six decimals.
  EXPECT_NE(rows[0].find("0.250"), std::string::npos) << rows[0];
  EXPECT_NE(rows[2].find("switch"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("1.000000"), std::string::npos) << rows[2];
}

TEST(HostTool, ChunkSavedByOneRunRestoresTheNext) {
  const std::string chunk = testfiles::scratch("state.bin");
  ToolRun save = vsthost({kEcho, "info", "--set", "0=0.125", "--save-chunk", chunk});
  ASSERT_EQ(save.code, 0) << save.err;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(vsthost::fs::readAll(chunk, &bytes, nullptr));
  // The saved chunk is the plug-in's bank chunk: 8 header bytes plus 4 per parameter, 8 + 4 x 4 =
  // 24.
  EXPECT_EQ(bytes.size(), static_cast<size_t>(echo::kChunkSize));

  ToolRun load = vsthost({kEcho, "params", "--load-chunk", chunk});
  ASSERT_EQ(load.code, 0) << load.err;
  EXPECT_NE(load.out.find("0.125"), std::string::npos) << load.out;

  // A plug-in's answer to a chunk means nothing (many answer 0 to one they
  // applied): the tool goes on without a word, here with the chunk refused.
  ToolRun wrongKind = vsthost({kEcho, "params", "--load-chunk", chunk, "--preset-chunk"});
  EXPECT_EQ(wrongKind.code, 0);
  EXPECT_EQ(wrongKind.err, "");
  // The echo gain starts at 0.5, so the absence of "0.125" shows the saved state was not applied.
  EXPECT_EQ(wrongKind.out.find("0.125"), std::string::npos) << wrongKind.out;
}

TEST(HostTool, ProcessWritesWhatThePluginMade) {
  const std::string generated = testfiles::scratch("gen.wav");
  const std::string again = testfiles::scratch("again.wav");
  // 0.1 s at 48000 Hz is 4800 frames, 48 blocks of 100. Gain 0.25 scales by 0.5: a -6 dB sine
  // peaks at 0.501 x 0.5 = 0.2506, which is -12.02 dBFS.
  ToolRun r = vsthost({kEcho, "process", "--generate", "sine:1000:-6:0.1", "--set", "0=0.25",
                       "--rate", "48000", "--block", "100", "--out", generated});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("processed 4800 frames at 48000 Hz"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("out 1 peak -12.02 dBFS"), std::string::npos) << r.out;

  vsthost::AudioBuffer a;
  ASSERT_TRUE(vsthost::WavFile::read(generated, &a, nullptr));
  EXPECT_EQ(a.sampleRate, 48000.0);
  ASSERT_EQ(a.channels.size(), 2u);
  ASSERT_EQ(a.frames(), 4800u);

  // Unity gain through a 16-bit file: the input's rate carries over.
  r = vsthost({kEcho, "process", "--in", generated, "--format", "pcm16", "--out", again});
  ASSERT_EQ(r.code, 0) << r.err;
  vsthost::AudioBuffer b;
  ASSERT_TRUE(vsthost::WavFile::read(again, &b, nullptr));
  EXPECT_EQ(b.sampleRate, 48000.0);
  ASSERT_EQ(b.frames(), 4800u);
  for (size_t n = 0; n < 4800; ++n) ASSERT_NEAR(b.channels[0][n], a.channels[0][n], 1.0 / 65536);
}

TEST(HostTool, AutomationLandsOnItsSample) {
  // A steady 0.5 through the echo plug-in, whose output is input x gain x 2.
  const std::string in = testfiles::scratch("steady.wav");
  const std::string out = testfiles::scratch("automated.wav");
  vsthost::AudioBuffer steady;
  steady.sampleRate = 48000.0;
  // The file's 48000 Hz rate is what turns the --at times into frames: 1 ms is 48 frames.
  steady.channels.assign(2, std::vector<float>(1000, 0.5f));
  ASSERT_TRUE(vsthost::WavFile::write(in, steady, vsthost::SampleFormat::Float32, nullptr));
  // Two events land on frame 96 (0.002s and --at=2ms). Because the expected value there is 0.75,
  // the later one on the command line wins. A bare "0.015" is read as seconds.
  ToolRun r = vsthost(
      {kEcho,  "process", "--in",    in,         "--out",  out,      "--block",
       "96",   "--set",   "0=0.5",   "--at",     "1ms",    "0=0.25",  // frame 48, inside a block
       "--at", "0.002s",  "0=1",     "--at=2ms", "0=0.75",            // frame 96, a boundary
       "--at", "0.015",   "0=0.125",                                  // frame 720
       "--at", "1s",      "0=0"});                                    // beyond the end
  ASSERT_EQ(r.code, 0) << r.err;
  // The event past the end only draws a warning on stderr; the run still exits 0 and every other
  // event is applied.
  EXPECT_NE(r.err.find("--at 1s lies beyond the end"), std::string::npos) << r.err;
  vsthost::AudioBuffer a;
  ASSERT_TRUE(vsthost::WavFile::read(out, &a, nullptr));
  ASSERT_EQ(a.frames(), 1000u);
  // Because the output equals the gain (0.5 x g x 2), each expected sample is simply the gain in
  // force at that frame. The pairs either side of frames 48, 96 and 720 show each change takes
  // effect exactly on its frame, inside a 96-frame block or at a block boundary.
  const struct {
    size_t frame;
    float expect;
  } samples[] = {{0, 0.5f},   {47, 0.5f},   {48, 0.25f},   {95, 0.25f},
                 {96, 0.75f}, {719, 0.75f}, {720, 0.125f}, {999, 0.125f}};
  for (const auto& s : samples) {
    SCOPED_TRACE(s.frame);
    EXPECT_EQ(a.channels[0][s.frame], s.expect);
    EXPECT_EQ(a.channels[1][s.frame], s.expect);
  }
}

TEST(HostTool, FailuresHaveTheirOwnExitCodes) {
  const std::string wav = testfiles::scratch("in.wav");
  vsthost::AudioBuffer one;
  one.sampleRate = 44100.0;
  one.channels = {{0.0f, 0.1f}};
  // A 2-frame mono file at 44100 Hz, used both as a valid input and as the source that a 48000 Hz
  // --rate cannot be applied to.
  ASSERT_TRUE(vsthost::WavFile::write(wav, one, vsthost::SampleFormat::Pcm16, nullptr));
  const std::string missing = testfiles::scratch("missing.bin");
  const std::string badDir = testfiles::scratch("no-dir/x.bin");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* errorPart;
  };
  // A module that fails to load gives kNotLoadable, and one that loads but yields no usable effect
  // gives kNoInstance. A missing or unwritable file gives kFileError, reported with its path; an
  // impossible request gives kUsage.
  const Case cases[] = {
      {{"nowhere/plug.dll", "info"}, HostTool::kNotLoadable, "no such file"},
      {{testfiles::module(NO_ENTRY_MODULE), "info"}, HostTool::kNotLoadable, "no VST 2.4 entry"},
      {{testfiles::module(ECHO_BAD_MAGIC_MODULE), "info"}, HostTool::kNoInstance, "magic"},
      {{kEcho, "process", "--in", missing}, HostTool::kFileError, missing.c_str()},
      {{kEcho, "info", "--load-chunk", missing}, HostTool::kFileError, missing.c_str()},
      {{kEcho, "info", "--save-chunk", badDir}, HostTool::kFileError, badDir.c_str()},
      {{kEcho, "process", "--in", wav, "--out", badDir}, HostTool::kFileError, badDir.c_str()},
      {{kEcho, "process", "--in", wav, "--rate", "48000"}, HostTool::kUsage, "no resampling"},
      {{kEcho, "process", "--generate", "sine:1:2"}, HostTool::kUsage, "bad signal"},
  };
  for (const Case& c : cases) {
    // The trace names the module and the command so a failing row can be told apart.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    ToolRun r = vsthost(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << r.err;
  }
}

TEST(HostTool, HelpPrintsUsage) {
  // Help needs no plug-in path and counts as success, printing to stdout.
  ToolRun r = vsthost({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("usage: vsthost PLUGIN COMMAND"), std::string::npos);
}

}  // namespace
