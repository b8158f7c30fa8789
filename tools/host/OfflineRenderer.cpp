#include "tools/host/OfflineRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vsthost {

AudioBuffer OfflineRenderer::render(PluginInstance& plugin, const AudioBuffer& input,
                                    int32_t blockSize, std::vector<ParameterChange> changes) {
  AudioBuffer out;
  out.sampleRate = input.sampleRate;
  vst::AEffect* e = plugin.effect();
  if (!e || blockSize <= 0) return out;
  const size_t ins = static_cast<size_t>(std::max(e->numInputs, 0));
  const size_t outs = static_cast<size_t>(std::max(e->numOutputs, 0));
  const size_t frames = input.frames();
  const size_t block = static_cast<size_t>(blockSize);
  out.channels.assign(outs, std::vector<float>(frames, 0.0f));

  // Scratch copies: a plug-in may write into its inputs, and the last block
  // must not hand out pointers past the end of a short channel.
  std::vector<std::vector<float>> inScratch(ins, std::vector<float>(block, 0.0f));
  std::vector<std::vector<float>> outScratch(outs, std::vector<float>(block, 0.0f));
  std::vector<float*> inPtrs(ins + 1, nullptr);
  std::vector<float*> outPtrs(outs + 1, nullptr);
  for (size_t i = 0; i < ins; ++i) inPtrs[i] = inScratch[i].data();
  for (size_t o = 0; o < outs; ++o) outPtrs[o] = outScratch[o].data();

  std::stable_sort(
      changes.begin(), changes.end(),
      [](const ParameterChange& a, const ParameterChange& b) { return a.frame < b.frame; });
  size_t next = 0;
  for (size_t pos = 0; pos < frames;) {
    for (; next < changes.size() && changes[next].frame <= pos; ++next)
      plugin.setParameter(changes[next].index, changes[next].value);
    size_t n = std::min(block, frames - pos);
    if (next < changes.size() && changes[next].frame < pos + n) n = changes[next].frame - pos;
    for (size_t i = 0; i < ins; ++i) {
      const std::vector<float>* src = nullptr;
      if (i < input.channels.size())
        src = &input.channels[i];
      else if (input.channels.size() == 1)
        src = &input.channels[0];
      float* dst = inScratch[i].data();
      for (size_t k = 0; k < n; ++k) dst[k] = src && pos + k < src->size() ? (*src)[pos + k] : 0.0f;
    }
    for (size_t o = 0; o < outs; ++o) std::fill(outScratch[o].begin(), outScratch[o].end(), 0.0f);
    plugin.processReplacing(inPtrs.data(), outPtrs.data(), static_cast<int32_t>(n));
    for (size_t o = 0; o < outs; ++o)
      std::copy(outScratch[o].begin(), outScratch[o].begin() + static_cast<std::ptrdiff_t>(n),
                out.channels[o].begin() + static_cast<std::ptrdiff_t>(pos));
    pos += n;
  }
  return out;
}

}  // namespace vsthost
