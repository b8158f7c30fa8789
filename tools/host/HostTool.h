// What the vsthost command does, apart from reading its command line, so
// that tests can run it in-process.
#pragma once

#include <ostream>

#include "tools/host/CommandLine.h"
#include "tools/host/PluginInstance.h"

namespace vsthost {

class HostTool {
 public:
  enum ExitCode {
    kOk = 0,
    kUsage = 2,
    kNotLoadable = 3,
    kNoInstance = 4,
    kFileError = 5,
    kRefused = 6,
  };

  HostTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  int run(const Options& options);

 private:
  int info(PluginInstance& plugin, const Options& options);
  int params(PluginInstance& plugin);
  int process(PluginInstance& plugin, const Options& options, const AudioBuffer* input);
  int fail(int code, const std::string& message);

  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace vsthost
