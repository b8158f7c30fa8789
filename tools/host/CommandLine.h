// The vsthost command line: what the user asked for, checked for form
// before any plug-in is loaded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/host/WavFile.h"

namespace vsthost {

// A parameter change at a point in the processed audio.
struct TimedChange {
  double seconds;
  int32_t index;
  float value;
};

struct Options {
  bool help = false;
  std::string plugin;
  std::string command;  // info, params or process
  std::vector<std::pair<int32_t, float>> sets;
  std::string loadChunk;
  std::string saveChunk;
  bool presetChunk = false;  // the program chunk instead of the bank chunk
  std::string inPath;
  std::string outPath;
  std::string generate;
  double rate = 0.0;  // 0: the input file's rate, else 44100
  int32_t block = 512;
  int channels = 0;  // generated signals; 0: one per effect input
  SampleFormat format = SampleFormat::Float32;
  intptr_t latency = 0;  // the host's answer to audioMasterGetOutputLatency
  std::vector<std::string> canDo;
  std::vector<TimedChange> at;  // process only, in command-line order
};

class CommandLine {
 public:
  // `args` excludes the program name. False with `error` on a usage error.
  static bool parse(const std::vector<std::string>& args, Options* options, std::string* error);
  static const char* usage();
  // "1.5s", "1.5" (seconds) or "250ms"; false unless finite and >= 0.
  static bool parseTime(const std::string& text, double* seconds);
};

}  // namespace vsthost
