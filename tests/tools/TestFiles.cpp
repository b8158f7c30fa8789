/*
 * Builds test file paths: modules sit beside the running executable, and scratch files go in one
 * per-process temp folder that the first scratch() call creates and an atexit handler removes
 * recursively.
 */
#include "tests/tools/TestFiles.h"

#include <cstdlib>
#include <filesystem>

#include "tools/host/FileSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace testfiles {

namespace {

std::filesystem::path& scratchDir() {
  static std::filesystem::path dir;
  return dir;
}

void removeScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(scratchDir(), ec);
}

}  // namespace

std::string module(const char* fileName) { return vsthost::fs::executableDir() + "/" + fileName; }

std::string scratch(const std::string& name) {
  std::filesystem::path& dir = scratchDir();
  if (dir.empty()) {
#ifdef _WIN32
    unsigned long pid = GetCurrentProcessId();
#else
    unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    // The error_code overloads never throw, so a folder that cannot be made shows up only when a
    // test writes into it.
    std::error_code ec;
    dir = std::filesystem::temp_directory_path(ec) / ("vsthost-tests-" + std::to_string(pid));
    std::filesystem::create_directories(dir, ec);
    std::atexit(removeScratchDir);
  }
  return (dir / name).u8string();
}

}  // namespace testfiles
