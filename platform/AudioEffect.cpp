#include "platform/AudioEffect.h"

#include <cstring>

#include "platform/AEffEditor.h"

namespace {

// Chunk sizes arrive as intptr_t; anything beyond int32 is clamped.
int32_t chunkSize(int64_t value) {
  if (value <= 0) return 0;
  return value > 0x7fffffff ? 0x7fffffff : static_cast<int32_t>(value);
}

// No C++ exception may cross into the host.
intptr_t VST_CALL dispatchEffect(vst::AEffect* e, int32_t opcode, int32_t index, intptr_t value,
                                 void* ptr, float opt) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return 0;
  try {
    if (opcode == vst::effClose) {
      effect->dispatcher(opcode, index, value, ptr, opt);
      delete effect;
      return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void VST_CALL processAccumulating(vst::AEffect* e, float** in, float** out, int32_t frames) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return;
  try {
    effect->process(in, out, frames);
  } catch (...) {
  }
}

void VST_CALL processReplacingEffect(vst::AEffect* e, float** in, float** out, int32_t frames) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return;
  try {
    effect->processReplacing(in, out, frames);
  } catch (...) {
  }
}

void VST_CALL processDoubleEffect(vst::AEffect* e, double** in, double** out, int32_t frames) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return;
  try {
    effect->processDoubleReplacing(in, out, frames);
  } catch (...) {
  }
}

void VST_CALL setParameterEffect(vst::AEffect* e, int32_t index, float value) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return;
  try {
    effect->setParameter(index, value);
  } catch (...) {
  }
}

float VST_CALL getParameterEffect(vst::AEffect* e, int32_t index) {
  AudioEffect* effect = AudioEffect::fromAeffect(e);
  if (effect == nullptr) return 0.0f;
  try {
    return effect->getParameter(index);
  } catch (...) {
    return 0.0f;
  }
}

}  // namespace

AudioEffect::AudioEffect(vst::HostCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : numPrograms_(numPrograms), numParams_(numParams), audioMaster_(audioMaster) {
  std::memset(&cEffect_, 0, sizeof cEffect_);
  cEffect_.magic = vst::kEffectMagic;
  cEffect_.dispatcher = dispatchEffect;
  cEffect_.process = processAccumulating;
  cEffect_.setParameter = setParameterEffect;
  cEffect_.getParameter = getParameterEffect;
  cEffect_.numPrograms = numPrograms;
  cEffect_.numParams = numParams;
  cEffect_.numInputs = 1;
  cEffect_.numOutputs = 2;
  cEffect_.ioRatio = 1.0f;
  cEffect_.object = this;
  cEffect_.uniqueID = vst::fourCC('N', 'o', 'E', 'f');
  cEffect_.version = 1;
  cEffect_.processReplacing = processReplacingEffect;
  cEffect_.processDoubleReplacing = processDoubleEffect;
}

AudioEffect::~AudioEffect() { delete editor_; }

AudioEffect* AudioEffect::fromAeffect(vst::AEffect* e) {
  if (e == nullptr || e->magic != vst::kEffectMagic) return nullptr;
  return static_cast<AudioEffect*>(e->object);
}

void AudioEffect::setEditor(AEffEditor* editor) {
  if (editor_ != editor) delete editor_;
  editor_ = editor;
  setFlag(vst::effFlagsHasEditor, editor_ != nullptr);
}

void AudioEffect::setFlag(int32_t flag, bool on) {
  if (on)
    cEffect_.flags |= flag;
  else
    cEffect_.flags &= ~flag;
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt) {
  if (audioMaster_ == nullptr) return 0;
  return audioMaster_(&cEffect_, opcode, index, value, ptr, opt);
}

intptr_t AudioEffect::getMasterVersion() {
  if (audioMaster_ == nullptr) return 1;
  const intptr_t v = callHost(vst::audioMasterVersion);
  return v == 0 ? 1 : v;
}

void AudioEffect::setParameterAutomated(int32_t index, float value) {
  setParameter(index, value);
  callHost(vst::audioMasterAutomate, index, 0, nullptr, value);
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt) {
  using namespace vst;
  // Texts go to host buffers of unknown size: every opcode that writes one
  // checks the pointer and writes no more than its own texts need.
  switch (opcode) {
    case effOpen: open(); return 0;
    case effClose: close(); return 0;
    case effSetProgram:
      if (value >= 0 && value < numPrograms_) setProgram(static_cast<int32_t>(value));
      return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
      if (ptr != nullptr) setProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetProgramName:
      if (ptr == nullptr) return 0;
      getProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetParamLabel:
      if (ptr == nullptr) return 0;
      getParameterLabel(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamDisplay:
      if (ptr == nullptr) return 0;
      getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (ptr == nullptr) return 0;
      getParameterName(index, static_cast<char*>(ptr));
      return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case effMainsChanged:
      if (value != 0)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      if (editor_ == nullptr || ptr == nullptr) return 0;
      return editor_->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
      if (editor_ == nullptr) return 0;
      return editor_->open(ptr) ? 1 : 0;
    case effEditClose:
      if (editor_ != nullptr) editor_->close();
      return 0;
    case effEditIdle:
      if (editor_ != nullptr) editor_->idle();
      return 0;
    case effIdentify: return kIdentifyAnswer;
    case effGetChunk:
      if (ptr == nullptr) return 0;
      return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      if (ptr == nullptr || chunkSize(value) == 0) return 0;
      return setChunk(ptr, chunkSize(value), index != 0);
    default: return 0;
  }
}
