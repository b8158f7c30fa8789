// Runs a whole buffer through an effect, block by block, as a host's
// offline bounce would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/host/AudioBuffer.h"
#include "tools/host/PluginInstance.h"

namespace vsthost {

// A parameter change at a frame of the rendered audio.
struct ParameterChange {
  size_t frame;
  int32_t index;
  float value;
};

class OfflineRenderer {
 public:
  // Returns one channel per effect output, as long as `input`. Input pin i
  // reads channel i; a mono input feeds every pin; pins beyond the input's
  // channels get silence. The caller resumes and suspends the effect.
  //
  // Each change is made with setParameter between blocks, just before the
  // frame it names: a block that would span that frame is split there, so
  // the change is heard from exactly that sample on. Changes at the same
  // frame are made in their order; changes at or past the end are not made.
  static AudioBuffer render(PluginInstance& plugin, const AudioBuffer& input, int32_t blockSize,
                            std::vector<ParameterChange> changes = {});
};

}  // namespace vsthost
