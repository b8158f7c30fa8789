// Points the settings store at a private folder before anything reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

int main(int argc, char** argv) {
#ifndef _WIN32
  char dir[] = "/tmp/morvane-meters-XXXXXX";
  const bool made = mkdtemp(dir) != nullptr;
  if (made) setenv("XDG_CONFIG_HOME", dir, 1);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
#ifndef _WIN32
  std::error_code ignored;
  if (made) std::filesystem::remove_all(dir, ignored);
#endif
  return rc;
}
