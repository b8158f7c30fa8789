// The host side of the fuzz targets: a callback whose answers the input
// chooses, a private settings store, and a way back to a fresh library's
// process-wide state between runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Vst24.h"

class Templete;

class FuzzHost {
 public:
  struct Answers {
    intptr_t outputLatency = 0;
    bool inputPin1Connected = true;
    bool outputPin1Connected = true;
  };
  static Answers& answers();

  static intptr_t VST_CALL callback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt);

  // Points XDG_CONFIG_HOME (and XDG_CONFIG_DIRS) at a new folder of our own (in memory where the
  // machine has /dev/shm) and returns the store's key folder. Call once,
  // before anything reads the store.
  static const std::string& useTemporaryConfigHome();
  static std::string keyFolder();
  // The same key in the system-wide fallback folder.
  static std::string systemKeyFolder();

  // Default Global and Session sets, Session mode, VU meter type; `any`
  // is an instance used to reset the process-wide meter type.
  static void resetProcessWide(Templete& any);
};
