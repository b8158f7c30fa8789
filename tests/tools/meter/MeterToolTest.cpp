// The metering command end to end: a known signal in, the meter's own
// reading out, for each meter.
#include "tools/meter/MeterTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/core/EffectFixture.h"

namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) cells.push_back(cell);
  return cells;
}

// The last CSV row of a run.
std::vector<std::string> lastRow(std::vector<std::string> args) {
  // ctest runs the tests of this file in parallel processes: one file each.
  const std::string csv = ::testing::TempDir() + "/meter-tool-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv";
  args.push_back("--csv");
  args.push_back(csv);
  args.push_back("--quiet");
  std::ostringstream out, err;
  EXPECT_EQ(0, MeterTool::run(args, out, err)) << err.str();
  std::ifstream in(csv);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return split(last);
}

TEST(MeterTool, ReadsEachMeterAtItsReference) {
  resetProcessWideState();
  const struct {
    const char* meter;
    const char* signal;
    double expectDb;
    double tolerance;
    int column;
  } rows[] = {
      // A VU needle settles within 0.7 % of 0 VU on a sine peaking at the reference.
      {"vu", "sine:1000:-18:3", 0.0, 0.1, 2},
      // A quasi-peak level ripples a little on a tone.
      {"ppm", "sine:1000:-12:3", 0.0, 0.25, 2},
      // The RMS column reads as the panel: a sine reads its peak level, not
      // the plain RMS 3 dB below it.
      {"rms", "sine:1000:0:3", 0.0, 0.05, 6},
      {"rms", "sine:1000:-10:3", -10.0, 0.05, 7},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.meter);
    const auto row = lastRow({"--generate", r.signal, "--meter", r.meter, "--interval", "500"});
    ASSERT_GT(row.size(), static_cast<size_t>(r.column));
    EXPECT_NEAR(r.expectDb, std::atof(row[static_cast<size_t>(r.column)].c_str()), r.tolerance);
  }
}

TEST(MeterTool, ReportsOversOfAClippedSignal) {
  resetProcessWideState();
  const auto row = lastRow({"--generate", "sine:997:6:1", "--meter", "ppm", "--interval", "250"});
  ASSERT_EQ(10u, row.size());
  EXPECT_GE(std::atof(row[8].c_str()), 0.0);  // an over now or earlier, not "never"
  EXPECT_GE(std::atof(row[9].c_str()), 0.0);
}

TEST(MeterTool, RefusesBadArguments) {
  std::ostringstream out, err;
  EXPECT_EQ(2, MeterTool::run({}, out, err));
  EXPECT_EQ(2, MeterTool::run({"--generate", "sine:1000:-18:1", "--meter", "loud"}, out, err));
  EXPECT_EQ(2, MeterTool::run({"--in", "a.wav", "--generate", "programme"}, out, err));
  EXPECT_EQ(5, MeterTool::run({"--in", "/nonexistent/file.wav"}, out, err));
  EXPECT_EQ(5, MeterTool::run({"--generate", "triangle:3"}, out, err));
}

}  // namespace
