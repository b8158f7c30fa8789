#include "meters/MeterSettingsStore.h"

#include <cmath>
#include <cstring>

#include "base/Relaxed.h"
#include "platform/Registry.h"

namespace {

constexpr int kSlots = MeterSettingsStore::kLastIndex - MeterSettingsStore::kFirstIndex + 1;

struct SettingInfo {
  const char* name;
  float defaultValue;
};

// From the first engine index on; the gaps between the engines have no setting.
constexpr SettingInfo kSettings[kSlots] = {
    {"Armsreference", 0.667f},
    {"Armsintegration", 0.5f},
    {"ARMSRmsIntegration", 0.5f},
    {"Armsholdtime", 0.5f},
    {"Armsreturn", 0.66f},
    {"ARMSMSType", 0.5f},
    {"ARMSOversTag", 0.22f},
    {"Armsoverreference", 1.0f},
    {"Armsprecise", 0.0f},
    {"Armsledref", 0.5f},
    {nullptr, 0.0f},
    {"Avureference", 0.25f},
    {"Avuintegration", 0.5f},
    {"Avuholdtime", 0.5f},
    {"Avutype", 0.0f},
    {"Avumstype", 0.5f},
    {"Avubacklit", 0.5f},
    {"Avuoverled", 0.22f},
    {"Avuledref", 1.0f},
    {"Avuprecise", 0.0f},
    {nullptr, 0.0f},
    {"Appmreference", 0.5f},
    {"Appmintegration", 0.5f},
    {"Appmholdtime", 0.5f},
    {"Appmreturn", 0.66f},
    {"Appmmstype", 0.5f},
    {"Appmovertag", 0.22f},
    {"Appmoverreference", 1.0f},
    {"Appmprecise", 0.0f},
};

struct Sets {
  Relaxed<float> global[kSlots];
  Relaxed<float> session[kSlots];
  Sets() { load(); }
  void load() {
    for (int i = 0; i < kSlots; ++i) {
      const int32_t index = MeterSettingsStore::kFirstIndex + i;
      global[i].store(readOne(index));
      session[i].store(readOne(index));
    }
  }
  static float readOne(int32_t index) {
    const float fallback = MeterSettingsStore::defaultValue(index);
    const char* name = MeterSettingsStore::valueName(index);
    if (name == nullptr) return fallback;
    unsigned char bytes[4];
    std::memcpy(bytes, &fallback, sizeof(bytes));
    uint32_t type = 0;
    uint32_t size = 0;
    const bool found =
        registry::readValue(MeterSettingsStore::kKeyPath, name, bytes, sizeof(bytes), &type, &size);
    return MeterSettingsStore::sanitise(bytes, size, found, fallback);
  }
};

// Read from the registry on first use, so a test can choose the store first.
Sets& sets() {
  static Sets s;
  return s;
}

Relaxed<int> gCurrentMode{MeterSettingsStore::kModeSession};

int slot(int32_t index) {
  return MeterSettingsStore::hasSetting(index) ? index - MeterSettingsStore::kFirstIndex : -1;
}

}  // namespace

bool MeterSettingsStore::hasSetting(int32_t index) {
  return index >= kFirstIndex && index <= kLastIndex &&
         kSettings[index - kFirstIndex].name != nullptr;
}

const char* MeterSettingsStore::valueName(int32_t index) {
  return hasSetting(index) ? kSettings[index - kFirstIndex].name : nullptr;
}

float MeterSettingsStore::defaultValue(int32_t index) {
  return hasSetting(index) ? kSettings[index - kFirstIndex].defaultValue : 0.0f;
}

float MeterSettingsStore::fetch(int32_t index, int mode) {
  const int i = slot(index);
  if (i < 0) return 0.0f;
  if (mode == kModeGlobal) return sets().global[i].load();
  if (mode == kModeSession) return sets().session[i].load();
  return 0.0f;
}

void MeterSettingsStore::store(int32_t index, float value, int mode) {
  const int i = slot(index);
  if (i < 0) return;
  if (mode == kModeGlobal) sets().global[i].store(value);
  if (mode == kModeSession) sets().session[i].store(value);
}

int MeterSettingsStore::currentMode() { return gCurrentMode.load(); }

void MeterSettingsStore::setCurrentMode(int mode) { gCurrentMode.store(mode); }

void MeterSettingsStore::reloadFromRegistry() { sets().load(); }

bool MeterSettingsStore::writeGlobalToRegistry(int32_t index) {
  const int i = slot(index);
  if (i < 0) return false;
  const float v = sets().global[i].load();
  return registry::writeValue(kKeyPath, kSettings[i].name, registry::kBinary, &v, sizeof(v));
}

float MeterSettingsStore::sanitise(const void* bytes, uint32_t size, bool found, float fallback) {
  if (!found || size != sizeof(float) || bytes == nullptr) return fallback;
  float v;
  std::memcpy(&v, bytes, sizeof(v));
  if (!std::isfinite(v)) return fallback;
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
