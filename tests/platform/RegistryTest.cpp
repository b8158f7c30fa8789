#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

constexpr const char* kKey = "SOFTWARE\\Orbelune\\RegistryTest";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    char tmpl[] = "/tmp/morvane-reg-XXXXXX";
    root_ = mkdtemp(tmpl);
    registry::setStoreRoot(root_.c_str());
#endif
    for (const char* n : {"a", "b", "float", "dword"}) registry::deleteValue(kKey, n);
  }
  void TearDown() override {
#ifndef _WIN32
    registry::setStoreRoot(nullptr);
    std::filesystem::remove_all(root_);
#endif
  }
  std::string root_;
};

TEST_F(RegistryTest, WritesAndReadsBackEveryType) {
  const float half = 0.5f;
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
  ASSERT_TRUE(registry::readValue(kKey, "a", buf, 4, &type, &size));
  EXPECT_EQ(sizeof text, size);  // the caller learns the real size and can refuse it
  EXPECT_TRUE(registry::deleteValue(kKey, "a"));
  EXPECT_FALSE(registry::readValue(kKey, "a", buf, 4, &type, &size));
}

#ifndef _WIN32
TEST_F(RegistryTest, RefusesKeysThatClimbOutOfTheStore) {
  const float v = 1;
  EXPECT_FALSE(registry::writeValue("SOFTWARE\\..\\..\\escape", "a", registry::kBinary, &v, 4));
  EXPECT_FALSE(registry::writeValue(kKey, "tab\tname", registry::kBinary, &v, 4));
}

TEST_F(RegistryTest, FollowsXdgConfigHomeWithoutAnOverride) {
  registry::setStoreRoot(nullptr);
  const std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  const float v = 0.25f;
  ASSERT_TRUE(registry::writeValue(kKey, "b", registry::kBinary, &v, 4));
  EXPECT_TRUE(std::filesystem::exists(root_ + "/ZTK Morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RegistryTest/values"));
  if (old.empty()) unsetenv("XDG_CONFIG_HOME");
  else setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 60;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  const char* prefix = child == 0 ? "child" : "parent";
  bool ok = true;
  for (int i = 0; i < kPerProcess; ++i) {
    const float v = static_cast<float>(i);
    ok = registry::writeValue(kKey, (std::string(prefix) + std::to_string(i)).c_str(),
                              registry::kBinary, &v, 4) && ok;
  }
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
#endif

}  // namespace
