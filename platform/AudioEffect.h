// Base of a VST 2.4 effect: owns the AEffect record the host holds, routes
// the host's calls to virtual functions and answers the 1.0 opcodes.
#pragma once

#include <cstdint>

#include "platform/Vst24.h"

class AEffEditor;

class AudioEffect {
 public:
  AudioEffect(vst::HostCallback audioMaster, int32_t numPrograms, int32_t numParams);
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  vst::AEffect* getAeffect() { return &cEffect_; }
  static AudioEffect* fromAeffect(vst::AEffect* e);

  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}

  virtual void setProgram(int32_t program) { curProgram_ = program; }
  virtual int32_t getProgram() { return curProgram_; }
  virtual void setProgramName(char* name) {}
  virtual void getProgramName(char* name) { name[0] = '\0'; }

  virtual void setParameter(int32_t index, float value) {}
  virtual float getParameter(int32_t index) { return 0.0f; }
  virtual void setParameterAutomated(int32_t index, float value);
  virtual void getParameterLabel(int32_t index, char* label) { label[0] = '\0'; }
  virtual void getParameterDisplay(int32_t index, char* text) { text[0] = '\0'; }
  virtual void getParameterName(int32_t index, char* text) { text[0] = '\0'; }

  virtual int32_t getChunk(void** data, bool isPreset) { return 0; }
  virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset) { return 0; }

  virtual void setSampleRate(float rate) { sampleRate_ = rate; }
  virtual void setBlockSize(int32_t size) { blockSize_ = size; }
  float getSampleRate() const { return sampleRate_; }
  int32_t getBlockSize() const { return blockSize_; }

  virtual void process(float** inputs, float** outputs, int32_t frames) {}
  virtual void processReplacing(float** inputs, float** outputs, int32_t frames) = 0;
  virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t frames) {}

  AEffEditor* getEditor() const { return editor_; }
  // Takes ownership; the base deletes the editor.
  void setEditor(AEffEditor* editor);

  // Host side.
  intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  bool hasHost() const { return audioMaster_ != nullptr; }
  intptr_t getMasterVersion();

 protected:
  void setUniqueID(int32_t id) { cEffect_.uniqueID = id; }
  void setNumInputs(int32_t n) { cEffect_.numInputs = n; }
  void setNumOutputs(int32_t n) { cEffect_.numOutputs = n; }
  void setInitialDelay(int32_t delay) { cEffect_.initialDelay = delay; }
  void setEffectVersion(int32_t v) { cEffect_.version = v; }
  void setFlag(int32_t flag, bool on);

  float sampleRate_ = 44100.0f;
  int32_t blockSize_ = 1024;
  int32_t numPrograms_;
  int32_t numParams_;
  int32_t curProgram_ = 0;
  vst::HostCallback audioMaster_;
  AEffEditor* editor_ = nullptr;
  vst::AEffect cEffect_;
};
