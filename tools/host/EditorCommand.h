// `vsthost editor PLUGIN [actions]`: opens the plug-in's editor in a window
// and runs the actions in order.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vsthost {

class EditorCommand {
 public:
  static const char* usage();
  // `args` starts after the word "editor". Returns the exit code.
  static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace vsthost
