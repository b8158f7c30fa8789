/*
 * Plays the host for the fuzz targets. The callback answers from one process-wide Answers record
 * that the fuzzers change between calls, and the settings store is moved once into a private
 * temporary folder. resetProcessWide returns the shared sets, the mode, the meter type and the
 * answers to their starting values between runs.
 */
#include "fuzz/FuzzHost.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "meters/MeterSettingsStore.h"

FuzzHost::Answers& FuzzHost::answers() {
  // There is one record for the whole process, so a change made by one fuzz step is seen by every
  // later callback until resetProcessWide replaces it.
  static Answers a;
  return a;
}

intptr_t VST_CALL FuzzHost::callback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value,
                                     void*, float) {
  const Answers& a = answers();
  switch (opcode) {
    case vst::audioMasterVersion: return 2400;
    case vst::audioMasterPinConnected:
      if (index != 1) return 0;
      // Zero means connected and one means not connected. Only pin 1 can be reported unconnected,
      // and value 0 chooses its input side.
      return (value == 0 ? a.inputPin1Connected : a.outputPin1Connected) ? 0 : 1;
    case vst::audioMasterGetOutputLatency: return a.outputLatency;
    default: return 0;
  }
}

const std::string& FuzzHost::useTemporaryConfigHome() {
  // The lambda runs once, so every later call returns the same folder and the environment
  // variables are set only once.
  static const std::string home = [] {
    struct stat st;
    std::string tmpl = stat("/dev/shm", &st) == 0 ? "/dev/shm" : "/tmp";
    tmpl += "/morvane-fuzz-XXXXXX";
    if (mkdtemp(&tmpl[0]) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    setenv("XDG_CONFIG_HOME", tmpl.c_str(), 1);
    // The system-wide fallback too: never the machine's own.
    setenv("XDG_CONFIG_DIRS", (tmpl + "/system").c_str(), 1);
    return tmpl;
  }();
  return home;
}

std::string FuzzHost::keyFolder() {
  return useTemporaryConfigHome() +
         "/ZTK Morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RARORAVAZ300";
}

std::string FuzzHost::systemKeyFolder() {
  return useTemporaryConfigHome() +
         "/system/ZTK Morvane/registry/HKEY_CURRENT_USER/SOFTWARE/Orbelune/RARORAVAZ300";
}

void FuzzHost::resetProcessWide(Templete& any) {
  for (int32_t i = MeterSettingsStore::kFirstIndex; i <= MeterSettingsStore::kLastIndex; ++i) {
    if (!MeterSettingsStore::hasSetting(i)) continue;
    // Both the Global and the Session set get each default, so neither carries a value over from
    // an earlier run.
    MeterSettingsStore::store(i, MeterSettingsStore::defaultValue(i),
                              MeterSettingsStore::kModeGlobal);
    MeterSettingsStore::store(i, MeterSettingsStore::defaultValue(i),
                              MeterSettingsStore::kModeSession);
  }
  MeterSettingsStore::setCurrentMode(MeterSettingsStore::kModeSession);
  any.setParameter(params::kMeter, 0.0f);
  answers() = Answers();
}
