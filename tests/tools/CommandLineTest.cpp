/*
 * Tests the host tool's command-line parser. CommandLine::parse fills an Options record from an
 * argument list and reports the first usage problem through an error string. parseTime turns a
 * duration word into seconds. Options may come before or after the plug-in path and command, and
 * take their value either as the next argument or after '='. Each case builds a fresh Options, so
 * no state carries between parses.
 */
#include <gtest/gtest.h>

#include "tools/host/CommandLine.h"

namespace {

using vsthost::CommandLine;
using vsthost::Options;

// Touches every option once. The two --set forms, value as the next argument and value after '=',
// must both land in sets in the order given, so 3=0.5 comes before 0=1.
TEST(CommandLine, ReadsAFullProcessLine) {
  Options o;
  std::string error;
  ASSERT_TRUE(CommandLine::parse({"--set",
                                  "3=0.5",
                                  "plug.so",
                                  "process",
                                  "--in",
                                  "a.wav",
                                  "--out=b.wav",
                                  "--set=0=1",
                                  "--block",
                                  "64",
                                  "--rate",
                                  "48000",
                                  "--format",
                                  "pcm24",
                                  "--latency",
                                  "256",
                                  "--load-chunk",
                                  "c.bin",
                                  "--save-chunk",
                                  "d.bin",
                                  "--preset-chunk",
                                  "--can-do",
                                  "x"},
                                 &o, &error))
      << error;
  EXPECT_EQ(o.plugin, "plug.so");
  EXPECT_EQ(o.command, "process");
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[0].first, 3);
  EXPECT_EQ(o.sets[0].second, 0.5f);
  EXPECT_EQ(o.sets[1].first, 0);
  EXPECT_EQ(o.sets[1].second, 1.0f);
  EXPECT_EQ(o.inPath, "a.wav");
  EXPECT_EQ(o.outPath, "b.wav");
  EXPECT_EQ(o.block, 64);
  // rate is held as a double, while block and latency are whole numbers.
  EXPECT_EQ(o.rate, 48000.0);
  EXPECT_EQ(o.format, vsthost::SampleFormat::Pcm24);
  EXPECT_EQ(o.latency, 256);
  EXPECT_EQ(o.loadChunk, "c.bin");
  EXPECT_EQ(o.saveChunk, "d.bin");
  EXPECT_TRUE(o.presetChunk);
  EXPECT_EQ(o.canDo, std::vector<std::string>{"x"});
}

// Each --at opens a timed change that takes the following INDEX=VALUE argument. A time may be a
// bare number of seconds, carry an s suffix or be in ms, so 250ms becomes 0.25 seconds and a plain
// 2 becomes 2.0.
TEST(CommandLine, ReadsTimedChangesInTheirOrder) {
  Options o;
  std::string error;
  ASSERT_TRUE(CommandLine::parse({"p.so", "process", "--generate", "silence:1", "--at", "1.5s",
                                  "1=0.25", "--at=250ms", "0=1", "--at", "2", "16=0"},
                                 &o, &error))
      << error;
  ASSERT_EQ(o.at.size(), 3u);
  EXPECT_EQ(o.at[0].seconds, 1.5);
  EXPECT_EQ(o.at[0].index, 1);
  EXPECT_EQ(o.at[0].value, 0.25f);
  EXPECT_DOUBLE_EQ(o.at[1].seconds, 0.25);
  EXPECT_EQ(o.at[1].index, 0);
  EXPECT_EQ(o.at[2].seconds, 2.0);
  EXPECT_EQ(o.at[2].index, 16);

  // parseTime cases: a negative time, a unit with no number, the unknown unit m and inf must all
  // be refused, and 40ms must come out as 0.04 within rounding.
  const struct {
    const char* text;
    bool ok;
    double seconds;
  } times[] = {{"0", true, 0.0},     {"0s", true, 0.0},    {"1.25s", true, 1.25},
               {"40ms", true, 0.04}, {"-1s", false, 0.0},  {"s", false, 0.0},
               {"ms", false, 0.0},   {"1.5m", false, 0.0}, {"inf", false, 0.0}};
  for (const auto& t : times) {
    SCOPED_TRACE(t.text);
    // Seeded with -1 so that a success which leaves seconds untouched shows up as a wrong value.
    // The value is only checked when parsing should succeed.
    double seconds = -1.0;
    EXPECT_EQ(CommandLine::parseTime(t.text, &seconds), t.ok);
    if (t.ok) {
      EXPECT_DOUBLE_EQ(seconds, t.seconds);
    }
  }
}

// --help alone is enough even with no plug-in or command, and parse here is given no error string
// at all.
TEST(CommandLine, HelpNeedsNothingElse) {
  Options o;
  ASSERT_TRUE(CommandLine::parse({"--help"}, &o, nullptr));
  EXPECT_TRUE(o.help);
}

// Each bad line must fail, and its error message must contain the quoted fragment, so a message
// can only be reworded around these fragments.
TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* errorPart;
  };
  const Case cases[] = {
      {{}, "no plug-in"},
      {{"p.so"}, "no command"},
      {{"p.so", "info", "extra"}, "too many"},
      {{"p.so", "dance"}, "unknown command"},
      {{"p.so", "info", "--frobnicate", "1"}, "unknown option --frobnicate"},
      {{"p.so", "info", "--set"}, "needs a value"},
      {{"p.so", "info", "--set", "3"}, "INDEX=VALUE"},
      {{"p.so", "info", "--set", "-1=0.5"}, "INDEX=VALUE"},
      {{"p.so", "info", "--set", "3=abc"}, "INDEX=VALUE"},
      {{"p.so", "info", "--block", "0"}, "--block"},
      {{"p.so", "info", "--rate", "fast"}, "--rate"},
      {{"p.so", "info", "--format", "mp3"}, "--format"},
      {{"p.so", "info", "--in", "a.wav"}, "belong to the process command"},
      {{"p.so", "info", "--at", "1s", "0=1"}, "belong to the process command"},
      {{"p.so", "process", "--generate", "silence:1", "--at", "1s"}, "INDEX=VALUE after"},
      {{"p.so", "process", "--generate", "silence:1", "--at", "1s", "0"}, "INDEX=VALUE after"},
      {{"p.so", "process", "--generate", "silence:1", "--at", "soon", "0=1"}, "needs a time"},
      {{"p.so", "process"}, "exactly one of --in and --generate"},
      {{"p.so", "process", "--in", "a.wav", "--generate", "silence:1"}, "exactly one"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The joined arguments name the failing case in the trace output.
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    Options o;
    std::string error;
    EXPECT_FALSE(CommandLine::parse(c.args, &o, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

}  // namespace
