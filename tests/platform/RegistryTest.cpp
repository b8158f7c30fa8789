/*
 * Tests the registry-style value store: typed writes and reads, names that ignore case, missing
 * values, reporting of the real size, and deletion. On other systems than Windows it also tests
 * key and name checks, placement under XDG_CONFIG_HOME, two processes writing at once, and
 * read-only system stores taken from XDG_CONFIG_DIRS. There, each test gets a fresh temporary root
 * through setStoreRoot, which TearDown clears and removes.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#endif

namespace {

// The backslash-separated parts of the key become nested folders under the store root, as the
// XDG_CONFIG_HOME test checks.
constexpr const char* kKey = "SOFTWARE\\Orbelune\\RegistryTest";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // mkdtemp replaces the X's in place, so the template must be a writable array; root_ keeps a
    // copy after the array goes out of scope.
    char tmpl[] = "/tmp/morvane-reg-XXXXXX";
    root_ = mkdtemp(tmpl);
    registry::setStoreRoot(root_.c_str());
#endif
    // Windows has no temporary root, so values left by an earlier run are deleted here.
    for (const char* n : {"a", "b", "float", "dword"}) registry::deleteValue(kKey, n);
  }
  void TearDown() override {
#ifndef _WIN32
    // The override is cleared before its folder is removed.
    registry::setStoreRoot(nullptr);
    std::filesystem::remove_all(root_);
#endif
  }
  std::string root_;
};

TEST_F(RegistryTest, WritesAndReadsBackEveryType) {
  const float half = 0.5f;
  // A kDword value, read into a float, is expected to come back as 0.5f from its raw four bytes.
  const uint32_t dword = 0x3F000000u;
  ASSERT_TRUE(registry::writeValue(kKey, "float", registry::kBinary, &half, 4));
  ASSERT_TRUE(registry::writeValue(kKey, "dword", registry::kDword, &dword, 4));
  float f = 0;
  uint32_t type = 0, size = 0;
  ASSERT_TRUE(registry::readValue(kKey, "FLOAT", &f, 4, &type, &size));  // names ignore case
  EXPECT_EQ(0.5f, f);
  EXPECT_EQ(registry::kBinary, type);
  EXPECT_EQ(4u, size);
  ASSERT_TRUE(registry::readValue(kKey, "dword", &f, 4, &type, &size));
  EXPECT_EQ(0.5f, f);
  EXPECT_EQ(registry::kDword, type);
}

TEST_F(RegistryTest, MissingAndOversizedValues) {
  char buf[4] = {'k', 'e', 'e', 'p'};
  uint32_t type = 0, size = 0;
  EXPECT_FALSE(registry::readValue(kKey, "nothing", buf, 4, &type, &size));
  EXPECT_FALSE(registry::readValue("SOFTWARE\\NoSuchKey\\Here", "a", buf, 4, &type, &size));
  const char text[] = "a longer value";
  ASSERT_TRUE(registry::writeValue(kKey, "a", registry::kBinary, text, sizeof text));
  // The read still succeeds with a 4-byte buffer for a 15-byte value, and reports 15 in size.
  ASSERT_TRUE(registry::readValue(kKey, "a", buf, 4, &type, &size));
  EXPECT_EQ(sizeof text, size);  // the caller learns the real size and can refuse it
  EXPECT_TRUE(registry::deleteValue(kKey, "a"));
  EXPECT_FALSE(registry::readValue(kKey, "a", buf, 4, &type, &size));
}

#ifndef _WIN32
TEST_F(RegistryTest, RefusesKeysThatClimbOutOfTheStore) {
  const float v = 1;
  EXPECT_FALSE(registry::writeValue("SOFTWARE\\..\\..\\escape", "a", registry::kBinary, &v, 4));
  // A name containing a tab is refused; the values file uses tabs to separate the name, type and
  // data fields.
  EXPECT_FALSE(registry::writeValue(kKey, "tab\tname", registry::kBinary, &v, 4));
}

TEST_F(RegistryTest, FollowsXdgConfigHomeWithoutAnOverride) {
  // Without the override, the store falls back to XDG_CONFIG_HOME; the old value is restored
  // afterwards.
  registry::setStoreRoot(nullptr);
  const std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  const float v = 0.25f;
  ASSERT_TRUE(registry::writeValue(kKey, "b", registry::kBinary, &v, 4));
  EXPECT_TRUE(std::filesystem::exists(
      root_ + "/ZTK Morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RegistryTest/values"));
  if (old.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 60;
  // Both processes write 60 distinct names each into the same key, and the parent then reads back
  // all 120.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  const char* prefix = child == 0 ? "child" : "parent";
  bool ok = true;
  for (int i = 0; i < kPerProcess; ++i) {
    const float v = static_cast<float>(i);
    // The write comes before `&& ok` so that every write still runs after one fails.
    ok = registry::writeValue(kKey, (std::string(prefix) + std::to_string(i)).c_str(),
                              registry::kBinary, &v, 4) &&
         ok;
  }
  // _exit ends the child without running destructors, atexit handlers or the test framework's
  // teardown.
  if (child == 0) _exit(ok ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const char* p : {"child", "parent"}) {
    for (int i = 0; i < kPerProcess; ++i) {
      float v = -1;
      uint32_t type = 0, size = 0;
      ASSERT_TRUE(registry::readValue(kKey, (std::string(p) + std::to_string(i)).c_str(), &v, 4,
                                      &type, &size))
          << p << i;
      EXPECT_EQ(static_cast<float>(i), v);
    }
  }
}

// An installed package provides values for every user in the system store:
// read where the user set nothing, in the order of $XDG_CONFIG_DIRS, and
// never written to.
TEST_F(RegistryTest, UnsetValuesComeFromTheSystemStore) {
  // Appends one line, "name<tab>1<tab>hex of the text", where each byte is written as its high
  // then its low hex digit. The folder is then made read-only.
  auto systemStore = [&](const std::string& dir, const char* name, const char* text) {
    const std::string folder =
        dir + "/ZTK Morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RegistryTest";
    std::filesystem::create_directories(folder);
    std::string hex;
    for (const char* p = text; *p; ++p) {
      static const char* digits = "0123456789abcdef";
      hex += digits[(*p >> 4) & 15];
      hex += digits[*p & 15];
    }
    std::ofstream(folder + "/values", std::ios::app) << name << "\t1\t" << hex << "\n";
    chmod(folder.c_str(), 0555);  // read-only, as /etc is to users
  };
  // Only the first store holds "a", and both hold a "b" line in the second, so the order in
  // XDG_CONFIG_DIRS decides which store answers for "a". The relative entry must be skipped.
  const std::string first = root_ + "/xdg1";
  const std::string second = root_ + "/xdg2";
  systemStore(second, "a", "second");
  systemStore(second, "b", "second");
  systemStore(first, "a", "first");
  const char* saved = std::getenv("XDG_CONFIG_DIRS");
  const std::string savedDirs = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_DIRS", ("relative/ignored:" + first + ":" + second).c_str(), 1);

  auto read = [](const char* name) {
    // The buffer is zeroed and at most 15 bytes are read, so the string stays terminated; a failed
    // read gives "-".
    char buf[16] = {};
    uint32_t type = 0, size = 0;
    return registry::readValue(kKey, name, buf, sizeof buf - 1, &type, &size) ? std::string(buf)
                                                                              : std::string("-");
  };
  EXPECT_EQ(read("a"), "first");
  EXPECT_EQ(read("b"), "second");
  EXPECT_EQ(read("c"), "-");
  // The user's value shadows the system one, and deleting it brings the system value back.
  ASSERT_TRUE(registry::writeValue(kKey, "a", registry::kString, "mine", 5));
  EXPECT_EQ(read("a"), "mine");
  ASSERT_TRUE(registry::deleteValue(kKey, "a"));
  EXPECT_EQ(read("a"), "first");
  EXPECT_FALSE(registry::deleteValue(kKey, "b"));  // not the user's to delete

  if (saved != nullptr) {
    setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_DIRS");
  }
  // Write permission is restored so that TearDown's remove_all can delete the folders.
  for (const std::string& dir : {first, second})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
}
#endif

}  // namespace
