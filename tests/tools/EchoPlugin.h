// A minimal VST 2.4 effect for testing hosts: passes audio through with a
// gain, asks the host what a real effect asks, and makes any host call a
// test requests.
#pragma once

#include <cstdint>

#include "platform/Vst24.h"
#include "tests/tools/EchoProtocol.h"

class EchoPlugin {
 public:
  // Null when the host refuses (audioMasterVersion answers 0).
  static vst::AEffect* create(vst::HostCallback callback);

 private:
  explicit EchoPlugin(vst::HostCallback callback);
  ~EchoPlugin();

  static intptr_t VST_CALL dispatcherProc(vst::AEffect* e, int32_t opcode, int32_t index,
                                          intptr_t value, void* ptr, float opt);
  static void VST_CALL processProc(vst::AEffect* e, float** in, float** out, int32_t frames);
  static void VST_CALL setParameterProc(vst::AEffect* e, int32_t index, float value);
  static float VST_CALL getParameterProc(vst::AEffect* e, int32_t index);
  static EchoPlugin* self(vst::AEffect* e) { return static_cast<EchoPlugin*>(e->object); }

  intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  void process(float** in, float** out, int32_t frames);
  intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, float opt = 0.0f);

  static int liveInstances_;

  vst::AEffect effect_;
  vst::HostCallback host_;
  float params_[echo::kNumParams] = {0.5f, 0.5f, 0.0f, 0.0f};
  uint8_t chunk_[echo::kChunkSize] = {};
};
