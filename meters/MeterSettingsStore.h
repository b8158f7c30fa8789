// The process-wide meter settings: the Global set (also the registry
// defaults), the Session set and the current calibration mode. Shared by
// every engine of every instance in the process without a lock.
#pragma once

#include <cstdint>

#include "base/ParameterIndex.h"
#include "platform/Registry.h"

class MeterSettingsStore {
 public:
  static constexpr int32_t kFirstIndex = params::kRmsFirst;
  static constexpr int32_t kLastIndex = params::kPpmLast;
  static constexpr int kModeGlobal = 0;
  static constexpr int kModeSession = 1;
  static constexpr int kModeInstance = 2;
  static constexpr const char* kKeyPath = registry::kSettingsKey;

  // True for the 27 engine indices, which all have a registry value.
  static bool hasSetting(int32_t index);
  // Registry value name, nullptr for indices without a setting.
  static const char* valueName(int32_t index);
  // Factory default, 0.0 for indices without a setting.
  static float defaultValue(int32_t index);

  // Entry of the Global (mode 0) or Session (mode 1) set; 0.0 otherwise.
  static float fetch(int32_t index, int mode);
  // Stores into the Global (mode 0) or Session (mode 1) set; others ignored.
  static void store(int32_t index, float value, int mode);

  // Calibration mode last chosen by any instance (initially Session).
  static int currentMode();
  static void setCurrentMode(int mode);

  // Re-reads both sets from the registry (they are first read on first use).
  static void reloadFromRegistry();
  // Writes the Global entry of one setting to the registry; false on failure.
  static bool writeGlobalToRegistry(int32_t index);

  // What a raw registry value becomes: the default unless it is a 4-byte
  // finite float; clamped to 0..1.
  static float sanitise(const void* bytes, uint32_t size, bool found, float fallback);
};
