// vsthost: a command-line VST 2.4 host for inspecting and running plug-ins.
#include <iostream>
#include <string>
#include <vector>

#include "tools/host/CommandLine.h"
#include "tools/host/EditorCommand.h"
#include "tools/host/HostTool.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs the types from windows.h.
#include <shellapi.h>

#include "tools/host/FileSystem.h"
#endif

namespace {

std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
  // argv is in the ANSI code page; paths need the wide command line.
  (void)argc;
  (void)argv;
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> args;
  for (int i = 1; i < n; ++i) args.push_back(vsthost::fs::narrow(wide[i]));
  LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = arguments(argc, argv);
  // The editor mode has a command line of its own.
  if (!args.empty() && args[0] == "editor")
    return vsthost::EditorCommand::run(std::vector<std::string>(args.begin() + 1, args.end()),
                                       std::cout, std::cerr);
  vsthost::Options options;
  std::string error;
  if (!vsthost::CommandLine::parse(args, &options, &error)) {
    std::cerr << "vsthost: " << error << "\n\n" << vsthost::CommandLine::usage();
    return vsthost::HostTool::kUsage;
  }
  vsthost::HostTool tool(std::cout, std::cerr);
  return tool.run(options);
}
