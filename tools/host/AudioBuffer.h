// Non-interleaved audio in memory: one vector of samples per channel.
#pragma once

#include <cstddef>
#include <vector>

namespace vsthost {

struct AudioBuffer {
  double sampleRate = 44100.0;
  std::vector<std::vector<float>> channels;

  size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

}  // namespace vsthost
