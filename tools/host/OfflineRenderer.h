// Runs a whole buffer through an effect, block by block, as a host's
// offline bounce would.
#pragma once

#include <cstdint>

#include "tools/host/AudioBuffer.h"
#include "tools/host/PluginInstance.h"

namespace vsthost {

class OfflineRenderer {
 public:
  // Returns one channel per effect output, as long as `input`. Input pin i
  // reads channel i; a mono input feeds every pin; pins beyond the input's
  // channels get silence. The caller resumes and suspends the effect.
  static AudioBuffer render(PluginInstance& plugin, const AudioBuffer& input, int32_t blockSize);
};

}  // namespace vsthost
