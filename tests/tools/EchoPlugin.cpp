/*
 * A small stereo VST 2 effect used as a test subject for the host tool. create first asks the host
 * for its version and only then builds an instance whose AEffect record points back to it through
 * object. The static C-callable procs forward through self(e) to dispatch and process. An instance
 * owns itself and deletes itself on effClose, while a static count of live instances is reported
 * to the host each time one is built. Besides plain answers, dispatch gives an over-long parameter
 * label, round-trips chunks and relays arbitrary host calls on a vendor-specific request.
 */
#include "tests/tools/EchoPlugin.h"

#include <cstdio>
#include <cstring>

// Counts instances constructed and not yet destroyed, over the whole process.
int EchoPlugin::liveInstances_ = 0;

namespace {

// Copies with no length limit, so the host's buffer must be large enough; always reports success.
intptr_t copyText(void* ptr, const char* text) {
  std::strcpy(static_cast<char*>(ptr), text);
  return 1;
}

}  // namespace

vst::AEffect* EchoPlugin::create(vst::HostCallback callback) {
  // With no host, or a host that answers version 0, no instance is made.
  if (!callback || callback(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
    return nullptr;
#ifdef ECHO_BAD_MAGIC
  // A record no host may trust, so none will close it: nothing to leak.
  static vst::AEffect broken{};
  broken.magic = vst::fourCC('N', 'o', 'p', 'e');
  return &broken;
#endif
  // Nobody else owns this object; it is freed only when the host sends effClose.
  EchoPlugin* p = new EchoPlugin(callback);
  return &p->effect_;
}

EchoPlugin::EchoPlugin(vst::HostCallback callback) : host_(callback) {
  // Zeroing first leaves every callback and field not set below null or zero.
  std::memset(&effect_, 0, sizeof effect_);
  effect_.magic = vst::kEffectMagic;
  effect_.dispatcher = &dispatcherProc;
  effect_.setParameter = &setParameterProc;
  effect_.getParameter = &getParameterProc;
  effect_.processReplacing = &processProc;
  effect_.numPrograms = 1;
  effect_.numParams = echo::kNumParams;
  effect_.numInputs = 2;
  effect_.numOutputs = 2;
  effect_.flags = vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
  effect_.ioRatio = 1.0f;
  effect_.object = this;
  effect_.uniqueID = echo::kUniqueId;
  effect_.version = 7;
  ++liveInstances_;
  // Made before the host has this AEffect*: hosts must still know whose it is.
  callHost(vst::audioMasterVendorSpecific, echo::kLiveCountReport, liveInstances_);
}

EchoPlugin::~EchoPlugin() { --liveInstances_; }

// Passes this instance's record as the effect and a null ptr argument.
intptr_t EchoPlugin::callHost(int32_t opcode, int32_t index, intptr_t value, float opt) {
  return host_(&effect_, opcode, index, value, nullptr, opt);
}

intptr_t VST_CALL EchoPlugin::dispatcherProc(vst::AEffect* e, int32_t opcode, int32_t index,
                                             intptr_t value, void* ptr, float opt) {
  return self(e)->dispatch(opcode, index, value, ptr, opt);
}

void VST_CALL EchoPlugin::processProc(vst::AEffect* e, float** in, float** out, int32_t frames) {
  self(e)->process(in, out, frames);
}

void VST_CALL EchoPlugin::setParameterProc(vst::AEffect* e, int32_t index, float value) {
  if (index < 0 || index >= echo::kNumParams) return;
  // Values are clamped into 0 to 1, so 1.7 is stored as 1; indices out of range are ignored.
  self(e)->params_[index] = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

float VST_CALL EchoPlugin::getParameterProc(vst::AEffect* e, int32_t index) {
  return index >= 0 && index < echo::kNumParams ? self(e)->params_[index] : 0.0f;
}

intptr_t EchoPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
  static const char* const kNames[echo::kNumParams] = {"Gain", "Pan", "Mode", "Long"};
  static const char* const kLabels[echo::kNumParams] = {"x2", "%", "", ""};
  const bool validParam = index >= 0 && index < echo::kNumParams;
  switch (opcode) {
    // The instance is gone after this line, so nothing may touch members afterwards. The
    // destructor lowers the live count.
    case vst::effClose: delete this; return 1;
    case vst::effGetParamName: return validParam ? copyText(ptr, kNames[index]) : 0;
    case vst::effGetParamLabel:
      // For this parameter, writes kLongLabelLength letters cycling a to z, plus a terminator,
      // whatever the host's buffer size. A length of 30 gives the alphabet followed by abcd.
      if (index == echo::kLongLabelParam) {
        char* p = static_cast<char*>(ptr);
        for (int i = 0; i < echo::kLongLabelLength; ++i) p[i] = static_cast<char>('a' + i % 26);
        p[echo::kLongLabelLength] = '\0';
        return 1;
      }
      return validParam ? copyText(ptr, kLabels[index]) : 0;
    case vst::effGetParamDisplay:
      if (!validParam) return 0;
      // Bounded to kVstMaxParamStrLen characters plus the terminator, so 0.5 displays as 0.500.
      std::snprintf(static_cast<char*>(ptr), vst::kVstMaxParamStrLen + 1, "%.3f",
                    static_cast<double>(params_[index]));
      return 1;
    case vst::effCanBeAutomated: return validParam ? 1 : 0;
    case vst::effGetParameterProperties: {
      // Only the switch parameter reports properties; all others answer 0.
      if (index != echo::kSwitchParam) return 0;
      auto* props = static_cast<vst::VstParameterProperties*>(ptr);
      props->flags = vst::kVstParameterIsSwitch;
      return 1;
    }
    case vst::effGetInputProperties:
    case vst::effGetOutputProperties: {
      // Two pins each way, labelled for example Echo In 1 or Echo Out 2.
      if (index < 0 || index >= 2) return 0;
      auto* props = static_cast<vst::VstPinProperties*>(ptr);
      std::snprintf(props->label, sizeof props->label, "Echo %s %d",
                    opcode == vst::effGetInputProperties ? "In" : "Out", index + 1);
      props->flags = vst::kVstPinIsActive | vst::kVstPinIsStereo;
      return 1;
    }
    case vst::effGetEffectName: return copyText(ptr, "Echo Test");
    case vst::effGetVendorString: return copyText(ptr, "ZTK Test Vendor");
    case vst::effGetProductString: return copyText(ptr, "Echo Test Product");
    case vst::effGetProgramName: return copyText(ptr, "Default");
    case vst::effGetVendorVersion: return 1234;
    case vst::effGetVstVersion: return 2400;
    case vst::effGetPlugCategory: return vst::kPlugCategEffect;
    case vst::effCanDo: {
      const char* what = static_cast<const char*>(ptr);
      if (std::strcmp(what, "2in2out") == 0) return 1;
      // In VST's three-way answer, -1 says the effect definitely cannot receive events, where 0
      // means unknown.
      if (std::strcmp(what, "receiveVstEvents") == 0) return -1;
      return 0;
    }
    case vst::effGetChunk: {
      // Chunk layout: magic, then the index the host passed, then the raw parameter floats. The
      // buffer is a member, so the pointer handed out stays valid until the next request or close.
      int32_t head[2] = {echo::kChunkMagic, index};
      std::memcpy(chunk_, head, sizeof head);
      std::memcpy(chunk_ + sizeof head, params_, sizeof params_);
      *static_cast<void**>(ptr) = chunk_;
      return echo::kChunkSize;
    }
    case vst::effSetChunk: {
      int32_t head[2];
      // Refuses a chunk of the wrong size, a null pointer, the wrong magic, or one saved with a
      // different index than the one now given.
      if (value != echo::kChunkSize || !ptr) return 0;
      std::memcpy(head, ptr, sizeof head);
      if (head[0] != echo::kChunkMagic || head[1] != index) return 0;
      std::memcpy(params_, static_cast<const uint8_t*>(ptr) + sizeof head, sizeof params_);
      return 1;
    }
    case vst::effVendorSpecific: {
      // value carries a HostRequest pointer. The effect makes the host call it describes and
      // writes the host's reply into answer.
      if (index != echo::kAskHost || !value) return 0;
      auto* req = reinterpret_cast<echo::HostRequest*>(value);
      req->answer = callHost(req->opcode, req->index, req->value, req->opt);
      return 1;
    }
    default: return 0;
  }
}

void EchoPlugin::process(float** in, float** out, int32_t frames) {
  // A real effect asks every block whether its pins are in use.
  for (int32_t pin = 0; pin < 2; ++pin) {
    // Both pins are queried with value 0 and then 1 on every block, before any audio is written.
    callHost(vst::audioMasterPinConnected, pin, 0);
    callHost(vst::audioMasterPinConnected, pin, 1);
  }
  // The gain parameter maps 0 to 1 onto a factor of 0 to 2, so 0.25 halves the amplitude.
  const float gain = params_[echo::kGainParam] * 2.0f;
  for (int c = 0; c < 2; ++c)
    for (int32_t n = 0; n < frames; ++n) out[c][n] = in[c][n] * gain;
}
