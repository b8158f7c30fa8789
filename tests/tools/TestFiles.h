// Where the tests find their plug-in modules and put their scratch files.
#pragma once

#include <string>

namespace testfiles {

// A module built next to the test executable.
std::string module(const char* fileName);

// A fresh path in a per-process scratch folder; removed at exit.
std::string scratch(const std::string& name);

}  // namespace testfiles
