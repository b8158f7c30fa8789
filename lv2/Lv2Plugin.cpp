// The LV2 plug-in: the VST2 effect behind lv2_descriptor, its host-visible
// parameters as control ports and its chunk as the saved state.
#include <cmath>
#include <cstring>
#include <new>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include "core/Templete.h"
#include "lv2/Lv2Instance.h"
#include "platform/PluginFactory.h"

namespace {

// The effect's host: it asks what a VST2 host is asked and hands the editor's
// automation to the UI, if one listens.
intptr_t VST_CALL hostCallback(vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value,
                               void* ptr, float opt) {
  auto* self = e != nullptr ? static_cast<Lv2Instance*>(e->user) : nullptr;
  switch (opcode) {
    case vst::audioMasterVersion: return 2400;
    case vst::audioMasterAutomate:
      if (self != nullptr && self->automate != nullptr)
        self->automate(self->automateContext, index, opt);
      return 0;
    default: return 0;
  }
}

intptr_t dispatch(Lv2Instance* self, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f) {
  return self->aeffect->dispatcher(self->aeffect, opcode, index, value, ptr, opt);
}

bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
  const LV2_URID_Map* map = nullptr;
  for (int i = 0; features != nullptr && features[i] != nullptr; ++i)
    if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
      map = static_cast<const LV2_URID_Map*>(features[i]->data);

  auto* self = new (std::nothrow) Lv2Instance;
  if (self == nullptr) return nullptr;
  self->aeffect = createPlugin(&hostCallback);
  if (self->aeffect == nullptr) {
    delete self;
    return nullptr;
  }
  self->aeffect->user = self;
  self->effect = static_cast<Templete*>(AudioEffect::fromAeffect(self->aeffect));
  // Without a map the audio runs and only the state is refused: hosts as
  // plain as lv2apply pass no features at all.
  if (map != nullptr) {
    self->chunkKey = map->map(map->handle, lv2port::kChunkUri);
    self->chunkType = map->map(map->handle, LV2_ATOM__Chunk);
  }
  // The ports start where the Turtle says they do; the meter and calibration
  // mode stay as the process last chose them until the host moves them, as a
  // new VST2 instance keeps them. The price: until then a host's own control
  // shows the Turtle's default, and choosing that very value changes nothing
  // (a change in the editor, which goes through the host, brings the two in
  // line).
  for (uint32_t i = 0; i < params::kNamedCount; ++i)
    self->seen[i] = lv2port::controlPort(i)->defaultValue;

  dispatch(self, vst::effOpen);
  dispatch(self, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
  // LV2 gives no block size at instantiation; the effect needs none to run.
  dispatch(self, vst::effSetBlockSize, 0, 4096);
  return self;
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) {
  auto* self = static_cast<Lv2Instance*>(handle);
  if (port < params::kNamedCount) {
    self->control[port] = static_cast<const float*>(data);
    return;
  }
  switch (port) {
    case lv2port::kInL: self->audioIn[0] = static_cast<const float*>(data); break;
    case lv2port::kInR: self->audioIn[1] = static_cast<const float*>(data); break;
    case lv2port::kOutL: self->audioOut[0] = static_cast<float*>(data); break;
    case lv2port::kOutR: self->audioOut[1] = static_cast<float*>(data); break;
    default: break;
  }
}

// Writes into the effect the ports the host changed since it last looked.
void applyPorts(Lv2Instance* self) {
  vst::AEffect* e = self->aeffect;
  for (uint32_t i = 0; i < params::kNamedCount; ++i) {
    if (self->control[i] == nullptr) continue;
    const float x = *self->control[i];
    if (same(x, self->seen[i])) continue;
    self->seen[i] = x;
    if (!std::isnan(x)) e->setParameter(e, static_cast<int32_t>(i), lv2port::fromPort(i, x));
  }
}

void activate(LV2_Handle handle) {
  auto* self = static_cast<Lv2Instance*>(handle);
  // Values the host set before activating are in place from the first
  // sample, as a VST2 host's parameters set before resume are: no trim glide.
  applyPorts(self);
  dispatch(self, vst::effMainsChanged, 0, 1);
}

void deactivate(LV2_Handle handle) {
  dispatch(static_cast<Lv2Instance*>(handle), vst::effMainsChanged, 0, 0);
}

void run(LV2_Handle handle, uint32_t frames) {
  auto* self = static_cast<Lv2Instance*>(handle);
  vst::AEffect* e = self->aeffect;
  applyPorts(self);
  // The effect's pointer arrays are not const; it never writes its inputs.
  float* in[2] = {const_cast<float*>(self->audioIn[0]), const_cast<float*>(self->audioIn[1])};
  e->processReplacing(e, in, self->audioOut, static_cast<int32_t>(frames));
}

void cleanup(LV2_Handle handle) {
  auto* self = static_cast<Lv2Instance*>(handle);
  dispatch(self, vst::effClose);  // the effect deletes itself
  delete self;
}

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                      uint32_t, const LV2_Feature* const*) {
  auto* self = static_cast<Lv2Instance*>(handle);
  if (self->chunkKey == 0) return LV2_STATE_ERR_NO_FEATURE;
  void* data = nullptr;
  const intptr_t size = dispatch(self, vst::effGetChunk, 0, 0, &data);
  if (size <= 0 || data == nullptr) return LV2_STATE_ERR_UNKNOWN;
  return store(state, self->chunkKey, data, static_cast<size_t>(size), self->chunkType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, uint32_t, const LV2_Feature* const*) {
  auto* self = static_cast<Lv2Instance*>(handle);
  if (self->chunkKey == 0) return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0, flags = 0;
  const void* data = retrieve(state, self->chunkKey, &size, &type, &flags);
  if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
  if (type != self->chunkType) return LV2_STATE_ERR_BAD_TYPE;
  // The effect takes its chunk as VST2 hosts pass it: a copy it may keep
  // nothing of, and a short one refused.
  if (size < static_cast<size_t>(Templete::kChunkBytes)) return LV2_STATE_ERR_UNKNOWN;
  uint8_t chunk[Templete::kChunkBytes];
  std::memcpy(chunk, data, sizeof chunk);
  dispatch(self, vst::effSetChunk, 0, static_cast<intptr_t>(sizeof chunk), chunk);
  // What the ports hold now is older than the state: only a later change of
  // theirs overrides it.
  for (uint32_t i = 0; i < params::kNamedCount; ++i)
    if (self->control[i] != nullptr) self->seen[i] = *self->control[i];
  return LV2_STATE_SUCCESS;
}

const void* extensionData(const char* uri) {
  static const LV2_State_Interface kState = {save, restore};
  if (std::strcmp(uri, LV2_STATE__interface) == 0) return &kState;
  return nullptr;
}

const LV2_Descriptor kDescriptor = {lv2port::kPluginUri, instantiate, connectPort,  activate, run,
                                    deactivate,          cleanup,     extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
