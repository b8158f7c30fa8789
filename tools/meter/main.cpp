#include <iostream>
#include <string>
#include <vector>

#include "tools/meter/MeterTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return MeterTool::run(args, std::cout, std::cerr);
}
