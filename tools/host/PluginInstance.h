// One effect instance created from a plug-in module, with the host side of
// the VST 2.4 callback: configurable answers and a record of what the
// plug-in asked for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Vst24.h"
#include "tools/host/PluginModule.h"

namespace vsthost {

// One call the plug-in made to the host.
struct HostCall {
  int32_t opcode;
  int32_t index;
  intptr_t value;
  float opt;
  bool effectWasNull;       // the plug-in passed no AEffect*
  bool duringConstruction;  // made before the entry point returned
};

struct AutomationEvent {
  int32_t index;
  float value;
};

struct EditEvent {
  bool begin;  // audioMasterBeginEdit, else audioMasterEndEdit
  int32_t index;
};

struct WindowSize {
  int32_t width;
  int32_t height;
};

// A text the plug-in wrote into a host buffer. The buffer is much larger
// than any VST limit and pre-filled with a guard byte, so `extent` shows how
// far the plug-in really wrote, terminator included.
struct StringAnswer {
  std::string text;  // up to the first zero byte
  size_t extent;     // bytes from the start to the last byte changed
  bool terminated;   // a zero byte lies within the buffer
  intptr_t result;   // what the dispatcher returned
};

enum class Pin { Input, Output };

class PluginInstance {
 public:
  static constexpr size_t kStringBufferSize = 1024;
  static constexpr uint8_t kGuardByte = 0xCD;

  explicit PluginInstance(std::shared_ptr<PluginModule> module);
  ~PluginInstance();  // closes the effect if still open
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Calls the entry point. False (with `error`) when the plug-in returns no
  // effect or a record without the 'VstP' magic. The answers below may be
  // set before, to shape what the plug-in sees during construction.
  bool instantiate(std::string* error = nullptr);
  // effClose; the AEffect is gone afterwards. Safe to call twice.
  void close();

  vst::AEffect* effect() const { return effect_; }
  const PluginModule& module() const { return *module_; }

  // ---- host answers (may change at any time) ----
  void setHostVersion(intptr_t version);  // default 2400; 0 to make plug-ins refuse
  void setPinAnswer(Pin pin, int32_t index, intptr_t answer);  // default 0 = connected
  void setOutputLatency(intptr_t samples);                     // default 0
  void setSizeWindowAnswer(intptr_t answer);                   // default 1 = resized

  // ---- what the plug-in asked for ----
  std::vector<HostCall> calls() const;
  std::vector<AutomationEvent> automation() const;
  std::vector<EditEvent> edits() const;
  std::vector<WindowSize> windowSizes() const;
  size_t callCount(int32_t opcode) const;
  void clearRecords();
  // Long offline runs turn the full call log off; the typed records stay.
  void setCallLogging(bool on);

  // ---- calls into the plug-in ----
  intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f);
  void setParameter(int32_t index, float value);
  float getParameter(int32_t index);
  // Calls processReplacing; does nothing when the effect lacks it.
  void processReplacing(float** inputs, float** outputs, int32_t frames);

  // effOpen, then sample rate and block size.
  void open(float sampleRate, int32_t blockSize);
  void setSampleRate(float rate);
  void setBlockSize(int32_t frames);
  void resume();   // effMainsChanged 1
  void suspend();  // effMainsChanged 0

  // Copies the plug-in's chunk; empty when it returns none.
  std::vector<uint8_t> getChunk(bool preset = false);
  intptr_t setChunk(const std::vector<uint8_t>& data, bool preset = false);

  StringAnswer parameterName(int32_t index);
  StringAnswer parameterLabel(int32_t index);
  StringAnswer parameterDisplay(int32_t index);
  StringAnswer effectName();
  StringAnswer vendorString();
  StringAnswer productString();
  StringAnswer programName();
  // Any opcode whose ptr is a text buffer to fill.
  StringAnswer queryString(int32_t opcode, int32_t index = 0, intptr_t value = 0);

  intptr_t canDo(const std::string& what);
  // Zero-filled before the call; the dispatcher's answer is returned.
  intptr_t parameterProperties(int32_t index, vst::VstParameterProperties* out);
  intptr_t pinProperties(Pin pin, int32_t index, vst::VstPinProperties* out);

 private:
  static intptr_t VST_CALL hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                        intptr_t value, void* ptr, float opt);
  void setConstructing(bool on);
  intptr_t answer(bool effectWasNull, int32_t opcode, int32_t index, intptr_t value, float opt);

  std::shared_ptr<PluginModule> module_;
  vst::AEffect* effect_ = nullptr;

  mutable std::mutex mutex_;  // the callback may come from the audio thread
  bool constructing_ = false;
  float sampleRate_ = 0.0f;
  int32_t blockSize_ = 0;
  intptr_t hostVersion_ = 2400;
  intptr_t outputLatency_ = 0;
  intptr_t sizeWindowAnswer_ = 1;
  std::map<int32_t, intptr_t> inputPins_;
  std::map<int32_t, intptr_t> outputPins_;
  bool logCalls_ = true;
  std::vector<HostCall> calls_;
  std::map<int32_t, size_t> callCounts_;
  std::vector<AutomationEvent> automation_;
  std::vector<EditEvent> edits_;
  std::vector<WindowSize> windowSizes_;
};

}  // namespace vsthost
