/*
 * Table-driven check of PluginModule::load: each case either loads and reports which export served
 * as the entry, or fails with an error that states the reason and names the path.
 */
#include <gtest/gtest.h>

#include "tests/tools/TestFiles.h"
#include "tools/host/FileSystem.h"
#include "tools/host/PluginModule.h"

namespace {

struct LoadCase {
  const char* what;
  std::string path;
  const char* entryName;  // null: loading must fail
  const char* errorPart;
};

TEST(PluginModule, FindsTheEntryPointOrExplainsWhyNot) {
  // 4096 bytes of 'x' under a library name: the file exists, so the failure is the loader's
  // "cannot load", not "no such file".
  const std::string notALibrary = testfiles::scratch("not-a-library.dll");
  ASSERT_TRUE(vsthost::fs::writeAll(notALibrary, std::vector<uint8_t>(4096, 'x'), nullptr));
  const LoadCase cases[] = {
      {"both names exported", testfiles::module(ECHO_MODULE), "VSTPluginMain", ""},
      {"only main exported", testfiles::module(ECHO_MAIN_ONLY_MODULE), "main", ""},
      {"no entry point", testfiles::module(NO_ENTRY_MODULE), nullptr, "no VST 2.4 entry point"},
      {"missing file", testfiles::module("no-such-plugin.dll"), nullptr, "no such file"},
      {"not a library", notALibrary, nullptr, "cannot load"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto module = vsthost::PluginModule::load(c.path, &error);
    if (c.entryName) {
      ASSERT_NE(module, nullptr) << error;
      EXPECT_EQ(module->entryName(), c.entryName);
      EXPECT_NE(module->entry(), nullptr);
      EXPECT_EQ(module->path(), c.path);
    } else {
      EXPECT_EQ(module, nullptr);
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
      // Each failure message contains the path it was given.
      EXPECT_NE(error.find(c.path), std::string::npos) << "the message names the file: " << error;
    }
  }
}

}  // namespace
