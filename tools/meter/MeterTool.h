// The offline metering command: runs the plug-in's own effect object over
// a file or a generated signal and prints what the meter panel would show.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class MeterTool {
 public:
  // Returns the process exit status: 0 fine, 2 usage, 5 audio or file error.
  static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static const char* usage();
};
