// The VST 2.x additions: names and vendor data, canDo, pins, speaker
// arrangements, parameter properties and the host calls an editor needs.
// Opcodes an effect does not override answer the interface's defaults.
#pragma once

#include "platform/AudioEffect.h"

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(vst::HostCallback audioMaster, int32_t numPrograms, int32_t numParams);

  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

  virtual bool canParameterBeAutomated(int32_t index) { return true; }
  virtual bool string2parameter(int32_t index, char* text) { return false; }
  virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) { return false; }
  virtual bool getInputProperties(int32_t index, vst::VstPinProperties* props) { return false; }
  virtual bool getOutputProperties(int32_t index, vst::VstPinProperties* props) { return false; }
  virtual vst::PlugCategory getPlugCategory() { return vst::kPlugCategUnknown; }
  virtual bool getEffectName(char* name) { return false; }
  virtual bool getVendorString(char* text) { return false; }
  virtual bool getProductString(char* text) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) { return 0; }
  virtual int32_t canDo(char* text) { return 0; }
  virtual int32_t getTailSize() { return 0; }
  virtual bool getParameterProperties(int32_t index, vst::VstParameterProperties* p) {
    return false;
  }
  virtual int32_t getVstVersion() { return 2400; }
  virtual bool setSpeakerArrangement(vst::VstSpeakerArrangement* input,
                                     vst::VstSpeakerArrangement* output) {
    return false;
  }
  virtual bool getSpeakerArrangement(vst::VstSpeakerArrangement** input,
                                     vst::VstSpeakerArrangement** output) {
    *input = nullptr;
    *output = nullptr;
    return false;
  }
  virtual bool setBypass(bool on) { return false; }
  virtual bool setProcessPrecision(int32_t precision) { return false; }
  virtual int32_t startProcess() { return 0; }
  virtual int32_t stopProcess() { return 0; }

  // Host calls.
  bool sizeWindow(int32_t width, int32_t height);
  bool beginEdit(int32_t index);
  bool endEdit(int32_t index);
  bool ioChanged();
  intptr_t getOutputLatency();
};
