#include "platform/AudioEffectX.h"

#include "platform/AEffEditor.h"

AudioEffectX::AudioEffectX(vst::HostCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  using namespace vst;
  switch (opcode) {
    case effProcessEvents: return 0;
    case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      if (ptr == nullptr) return 0;
      return string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
      if (ptr == nullptr) return 0;
      return getProgramNameIndexed(static_cast<int32_t>(value), index, static_cast<char*>(ptr)) ? 1
                                                                                                : 0;
    case effGetInputProperties:
      if (ptr == nullptr) return 0;
      return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
      if (ptr == nullptr) return 0;
      return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effSetSpeakerArrangement:
      // The input arrangement travels in value, the output one in ptr.
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case effSetBypass: return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      if (ptr == nullptr) return 0;
      return getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
      if (ptr == nullptr) return 0;
      return getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
      if (ptr == nullptr) return 0;
      return getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      if (ptr == nullptr) return 0;
      return canDo(static_cast<char*>(ptr));
    case effGetTailSize: return getTailSize();
    case effGetParameterProperties:
      if (ptr == nullptr) return 0;
      return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case effGetVstVersion: return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
      if (editor_ == nullptr) return 0;
      VstKeyCode key{index, static_cast<uint8_t>(value), static_cast<uint8_t>(opt)};
      const bool used = opcode == effEditKeyDown ? editor_->onKeyDown(key) : editor_->onKeyUp(key);
      return used ? 1 : 0;
    }
    case effSetEditKnobMode:
      if (editor_ == nullptr) return 0;
      return editor_->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;
    case effGetMidiProgramName:
    case effGetMidiProgramCategory:
    case effHasMidiProgramsChanged:
    case effGetMidiKeyName: return 0;
    case effGetCurrentMidiProgram: return -1;
    case effGetSpeakerArrangement: {
      VstSpeakerArrangement** in = reinterpret_cast<VstSpeakerArrangement**>(value);
      VstSpeakerArrangement** out = static_cast<VstSpeakerArrangement**>(ptr);
      if (in == nullptr || out == nullptr) return 0;
      return getSpeakerArrangement(in, out) ? 1 : 0;
    }
    case effSetTotalSampleToProcess: return value;
    case effStartProcess: return startProcess();
    case effStopProcess: return stopProcess();
    case effSetProcessPrecision: return setProcessPrecision(static_cast<int32_t>(value)) ? 1 : 0;
    case effShellGetNextPlugin:
    case effSetPanLaw:
    case effBeginSetProgram:
    case effEndSetProgram:
    case effBeginLoadBank:
    case effBeginLoadProgram:
    case effGetNumMidiInputChannels:
    case effGetNumMidiOutputChannels:
    case effOfflineNotify:
    case effOfflinePrepare:
    case effOfflineRun:
    case effProcessVarIo: return 0;
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
  return callHost(vst::audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::beginEdit(int32_t index) {
  return callHost(vst::audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index) { return callHost(vst::audioMasterEndEdit, index) != 0; }

bool AudioEffectX::ioChanged() { return callHost(vst::audioMasterIOChanged) != 0; }

intptr_t AudioEffectX::getOutputLatency() { return callHost(vst::audioMasterGetOutputLatency); }
