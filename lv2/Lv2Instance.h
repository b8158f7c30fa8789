// What an LV2 instance is behind its handle: the effect as the VST2 build
// makes it (editor included) and the host's port buffers. The UI reaches it
// through instance-access.
#pragma once

#include <cstdint>

#include "lv2/Lv2Ports.h"
#include "platform/Vst24.h"

class Templete;

struct Lv2Instance {
  vst::AEffect* aeffect = nullptr;
  Templete* effect = nullptr;

  const float* control[params::kNamedCount] = {};
  const float* audioIn[2] = {};
  float* audioOut[2] = {};
  // The port values last written into the effect: only a change is written,
  // so a host repeating a value never restarts a trim glide or a filter.
  float seen[params::kNamedCount] = {};

  // 0 when the host gave no URID map.
  uint32_t chunkKey = 0;
  uint32_t chunkType = 0;

  // Where the editor's own parameter changes go while a UI is open (called on
  // the editor's thread); unset, they only reach the effect.
  void (*automate)(void* context, int32_t index, float value) = nullptr;
  void* automateContext = nullptr;
};
