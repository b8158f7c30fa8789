// Whatever the settings file holds — damaged lines, odd names, any size,
// cut anywhere — two instances read it, and the next write repairs it.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Invariants.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "platform/Registry.h"

namespace {

using Store = MeterSettingsStore;

void makeFolders(const std::string& path) {
  for (size_t at = 1; at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0700);
  mkdir(path.c_str(), 0700);
}

void removeTree(const std::string& path) {
  // Only what this target creates: the values file or folder, and the lock.
  std::remove((path + "/values/x").c_str());
  rmdir((path + "/values").c_str());
  std::remove((path + "/values").c_str());
}

void writeFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(file.c_str(), "wb");
  Invariants::require(f != nullptr, "cannot write the test file");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string readFile(const std::string& file) {
  std::string text;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// What one setting must read as, asked of the store value by value.
float expectedEntry(int32_t index) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[4]);
  uint32_t type = 0, size = 0;
  const bool found =
      registry::readValue(Store::kKeyPath, Store::valueName(index), exact.get(), 4, &type, &size);
  float v = Store::defaultValue(index);
  if (found && size == 4) {
    float f;
    std::memcpy(&f, exact.get(), 4);
    if (std::isfinite(f)) v = clamp01(f);
  }
  return v;
}

void checkSets(const char* what) {
  for (int32_t i = Store::kFirstIndex; i <= Store::kLastIndex; ++i) {
    if (!Store::hasSetting(i)) continue;
    const float expect = expectedEntry(i);
    for (int mode : {Store::kModeGlobal, Store::kModeSession})
      Invariants::require(Store::fetch(i, mode) == expect, what);
  }
}

// Every line the store wrote is whole: name, type, an even run of hex digits.
bool wellFormed(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;  // the last line is cut
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t t1 = line.find('\t');
    if (t1 == 0 || t1 == std::string::npos) return false;
    const size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string::npos || t2 == t1 + 1) return false;
    const std::string hex = line.substr(t2 + 1);
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdef") != std::string::npos)
      return false;
  }
  return true;
}

std::unique_ptr<Templete> makeInstance() {
  std::unique_ptr<Templete> t(new Templete(FuzzHost::callback));
  vst::AEffect* e = t->getAeffect();
  e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  return t;
}

void playAndCheck(Templete& t) {
  std::vector<float> tone(300);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<float>(0.8 * std::sin(0.07 * static_cast<double>(i)));
  Invariants::processAndCheck(t, tone, tone, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHost::useTemporaryConfigHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t how = in.byte();
  const std::string name = in.text(24);
  const uint32_t type = in.byte() % 6;
  const std::vector<uint8_t> value = in.bytes(in.byte() % 12);
  const std::vector<uint8_t> file = in.bytes(in.remaining());

  const std::string folder = FuzzHost::keyFolder();
  const std::string system = FuzzHost::systemKeyFolder();
  makeFolders(folder);
  makeFolders(system);
  removeTree(folder);
  removeTree(system);
  // Now and then the file's place is taken by a folder nobody can replace,
  // or the file is missing; the system-wide file may hold the same bytes.
  const bool blocked = (how & 0x0f) == 0x0f;
  if (blocked) {
    mkdir((folder + "/values").c_str(), 0700);
    writeFile(folder + "/values/x", file);
  } else if ((how & 0x80) == 0) {
    writeFile(folder + "/values", file);
  }
  if (how & 0x40) writeFile(system + "/values", file);

  // Reading: a damaged value keeps its default, nothing leaves 0..1.
  Store::reloadFromRegistry();
  Store::setCurrentMode(Store::kModeSession);
  checkSets("a setting read from the file is not what the file says");
  {
    // Smaller buffers than the value: only the buffer's bytes are written.
    std::unique_ptr<uint8_t[]> one(new uint8_t[1]);
    uint32_t t = 0, n = 0;
    registry::readValue(Store::kKeyPath, "Armsreference", one.get(), 1, &t, &n);
    registry::readValue(Store::kKeyPath, "Avureference", nullptr, 0, &t, &n);
  }

  // Two instances read the same sets.
  std::unique_ptr<Templete> a = makeInstance();
  a->setParameter(params::kMeter, 0.0f);
  std::unique_ptr<Templete> b = makeInstance();
  // Storing may quantise a value read from the file; after one
  // synchronisation both instances hold exactly the Session set.
  for (Templete* t : {a.get(), b.get()}) {
    t->rmsMeter()->syncSettings();
    t->vuMeter()->syncSettings();
    t->ppmMeter()->syncSettings();
  }
  for (int32_t i = params::kRmsFirst; i <= params::kPpmLast; ++i) {
    if (!Store::hasSetting(i)) continue;
    Invariants::require(a->getParameter(i) == b->getParameter(i) &&
                            a->getParameter(i) == Store::fetch(i, Store::kModeSession),
                        "two Session instances read different settings");
  }
  Invariants::checkParameters(*a);
  playAndCheck(*a);
  if (how & 0x10) {
    a->setParameter(params::kGSIcal, 0.0f);
    Invariants::checkParameters(*a);
    playAndCheck(*a);
  }

  // An arbitrary value name and value: stored and read back as given,
  // or refused when the name cannot be stored.
  if (how & 0x20) {
    const bool storable = !name.empty() && name.find_first_of("\t\r\n") == std::string::npos;
    const bool wrote = registry::writeValue(Store::kKeyPath, name.c_str(), type, value.data(),
                                            static_cast<uint32_t>(value.size()));
    Invariants::require(!wrote || storable, "stored a value under a name it cannot read back");
    if (wrote) {
      std::unique_ptr<uint8_t[]> back(new uint8_t[value.size() + 1]);
      uint32_t t = 0, n = 0;
      Invariants::require(registry::readValue(Store::kKeyPath, name.c_str(), back.get(),
                                              static_cast<uint32_t>(value.size()), &t, &n) &&
                              t == type && n == value.size() &&
                              (value.empty() || std::memcmp(back.get(), value.data(), n) == 0),
                          "a value does not read back as written");
    }
  }

  // The next write of the defaults repairs the file.
  a->setParameter(params::kWriteGlobalDefaults, 0.0f);
  if (!blocked) {
    Invariants::require(wellFormed(readFile(folder + "/values")), "the written file is damaged");
    for (int32_t i = Store::kFirstIndex; i <= Store::kLastIndex; ++i) {
      if (!Store::hasSetting(i)) continue;
      uint8_t bytes[4];
      uint32_t t = 0, n = 0;
      const bool found =
          registry::readValue(Store::kKeyPath, Store::valueName(i), bytes, 4, &t, &n);
      float v;
      std::memcpy(&v, bytes, 4);
      Invariants::require(
          found && t == registry::kBinary && n == 4 && v == Store::fetch(i, Store::kModeGlobal),
          "a written setting does not read back");
    }
    const float before = Store::fetch(params::kRmsReference, Store::kModeGlobal);
    Store::reloadFromRegistry();
    Invariants::require(Store::fetch(params::kRmsReference, Store::kModeGlobal) == before,
                        "the repaired file reads differently");
    checkSets("a repaired file reads differently");
  }
  removeTree(folder);
  removeTree(system);
  return 0;
}
