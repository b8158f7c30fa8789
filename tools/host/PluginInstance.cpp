#include "tools/host/PluginInstance.h"

#include <algorithm>
#include <cstring>

namespace vsthost {

namespace {

// The instance whose entry-point call is running on this thread: plug-ins
// call back before the host has their AEffect*, or with none at all.
thread_local PluginInstance* tConstructing = nullptr;

}  // namespace

PluginInstance::PluginInstance(std::shared_ptr<PluginModule> module) : module_(std::move(module)) {}

PluginInstance::~PluginInstance() { close(); }

bool PluginInstance::instantiate(std::string* error) {
  if (effect_) {
    if (error) *error = "already instantiated";
    return false;
  }
  PluginInstance* outer = tConstructing;
  tConstructing = this;
  setConstructing(true);
  vst::AEffect* e = module_->entry()(&PluginInstance::hostCallback);
  setConstructing(false);
  tConstructing = outer;
  if (!e) {
    if (error) *error = "the plug-in returned no effect";
    return false;
  }
  if (e->magic != vst::kEffectMagic) {
    // Not a record we can trust with any call, effClose included.
    if (error) *error = "the plug-in's effect record lacks the 'VstP' magic";
    return false;
  }
  e->resvd1 = reinterpret_cast<intptr_t>(this);
  effect_ = e;
  return true;
}

void PluginInstance::close() {
  if (!effect_) return;
  vst::AEffect* e = effect_;
  e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
  effect_ = nullptr;
}

intptr_t VST_CALL PluginInstance::hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                               intptr_t value, void* ptr, float opt) {
  PluginInstance* self = tConstructing;
  if (!self && effect) self = reinterpret_cast<PluginInstance*>(effect->resvd1);
  if (!self) {
    // A call we cannot attribute: answer as a default host would.
    return opcode == vst::audioMasterVersion ? 2400 : 0;
  }
  return self->answer(effect == nullptr, opcode, index, value, opt);
}

intptr_t PluginInstance::answer(bool effectWasNull, int32_t opcode, int32_t index, intptr_t value,
                                float opt) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++callCounts_[opcode];
  if (logCalls_) calls_.push_back({opcode, index, value, opt, effectWasNull, constructing_});
  switch (opcode) {
    case vst::audioMasterVersion: return hostVersion_;
    case vst::audioMasterAutomate: automation_.push_back({index, opt}); return 0;
    case vst::audioMasterPinConnected: {
      const auto& pins = value ? outputPins_ : inputPins_;
      auto it = pins.find(index);
      return it == pins.end() ? 0 : it->second;
    }
    case vst::audioMasterGetOutputLatency: return outputLatency_;
    case vst::audioMasterGetSampleRate: return static_cast<intptr_t>(sampleRate_);
    case vst::audioMasterGetBlockSize: return blockSize_;
    case vst::audioMasterSizeWindow:
      windowSizes_.push_back({index, static_cast<int32_t>(value)});
      return sizeWindowAnswer_;
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
      edits_.push_back({opcode == vst::audioMasterBeginEdit, index});
      return 1;
    default: return 0;
  }
}

void PluginInstance::setConstructing(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  constructing_ = on;
}

void PluginInstance::setHostVersion(intptr_t version) {
  std::lock_guard<std::mutex> lock(mutex_);
  hostVersion_ = version;
}

void PluginInstance::setPinAnswer(Pin pin, int32_t index, intptr_t answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  (pin == Pin::Input ? inputPins_ : outputPins_)[index] = answer;
}

void PluginInstance::setOutputLatency(intptr_t samples) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputLatency_ = samples;
}

void PluginInstance::setSizeWindowAnswer(intptr_t answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  sizeWindowAnswer_ = answer;
}

std::vector<HostCall> PluginInstance::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<AutomationEvent> PluginInstance::automation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return automation_;
}

std::vector<EditEvent> PluginInstance::edits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return edits_;
}

std::vector<WindowSize> PluginInstance::windowSizes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return windowSizes_;
}

size_t PluginInstance::callCount(int32_t opcode) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = callCounts_.find(opcode);
  return it == callCounts_.end() ? 0 : it->second;
}

void PluginInstance::clearRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  callCounts_.clear();
  automation_.clear();
  edits_.clear();
  windowSizes_.clear();
}

void PluginInstance::setCallLogging(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  logCalls_ = on;
}

intptr_t PluginInstance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
  if (!effect_) return 0;
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void PluginInstance::setParameter(int32_t index, float value) {
  if (effect_ && effect_->setParameter) effect_->setParameter(effect_, index, value);
}

float PluginInstance::getParameter(int32_t index) {
  return effect_ && effect_->getParameter ? effect_->getParameter(effect_, index) : 0.0f;
}

void PluginInstance::processReplacing(float** inputs, float** outputs, int32_t frames) {
  if (effect_ && effect_->processReplacing)
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

void PluginInstance::open(float sampleRate, int32_t blockSize) {
  dispatch(vst::effOpen);
  setSampleRate(sampleRate);
  setBlockSize(blockSize);
}

void PluginInstance::setSampleRate(float rate) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = rate;
  }
  dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
}

void PluginInstance::setBlockSize(int32_t frames) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    blockSize_ = frames;
  }
  dispatch(vst::effSetBlockSize, 0, frames);
}

void PluginInstance::resume() { dispatch(vst::effMainsChanged, 0, 1); }

void PluginInstance::suspend() { dispatch(vst::effMainsChanged, 0, 0); }

std::vector<uint8_t> PluginInstance::getChunk(bool preset) {
  void* data = nullptr;
  intptr_t size = dispatch(vst::effGetChunk, preset ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t PluginInstance::setChunk(const std::vector<uint8_t>& data, bool preset) {
  // A private copy: the plug-in may not write through the pointer, and an
  // empty vector has no storage to point at.
  std::vector<uint8_t> copy(data.empty() ? 1 : data.size(), 0);
  std::copy(data.begin(), data.end(), copy.begin());
  return dispatch(vst::effSetChunk, preset ? 1 : 0, static_cast<intptr_t>(data.size()),
                  copy.data());
}

StringAnswer PluginInstance::queryString(int32_t opcode, int32_t index, intptr_t value) {
  std::vector<char> buf(kStringBufferSize, static_cast<char>(kGuardByte));
  StringAnswer out{};
  out.result = dispatch(opcode, index, value, buf.data());
  const char* zero = static_cast<const char*>(std::memchr(buf.data(), 0, buf.size()));
  out.terminated = zero != nullptr;
  out.text.assign(buf.data(), zero ? static_cast<size_t>(zero - buf.data()) : buf.size());
  size_t extent = buf.size();
  while (extent > 0 && static_cast<uint8_t>(buf[extent - 1]) == kGuardByte) --extent;
  out.extent = extent;
  return out;
}

StringAnswer PluginInstance::parameterName(int32_t index) {
  return queryString(vst::effGetParamName, index);
}

StringAnswer PluginInstance::parameterLabel(int32_t index) {
  return queryString(vst::effGetParamLabel, index);
}

StringAnswer PluginInstance::parameterDisplay(int32_t index) {
  return queryString(vst::effGetParamDisplay, index);
}

StringAnswer PluginInstance::effectName() { return queryString(vst::effGetEffectName); }

StringAnswer PluginInstance::vendorString() { return queryString(vst::effGetVendorString); }

StringAnswer PluginInstance::productString() { return queryString(vst::effGetProductString); }

StringAnswer PluginInstance::programName() { return queryString(vst::effGetProgramName); }

intptr_t PluginInstance::canDo(const std::string& what) {
  std::vector<char> text(what.begin(), what.end());
  text.push_back('\0');
  return dispatch(vst::effCanDo, 0, 0, text.data());
}

intptr_t PluginInstance::parameterProperties(int32_t index, vst::VstParameterProperties* out) {
  std::memset(out, 0, sizeof *out);
  return dispatch(vst::effGetParameterProperties, index, 0, out);
}

intptr_t PluginInstance::pinProperties(Pin pin, int32_t index, vst::VstPinProperties* out) {
  std::memset(out, 0, sizeof *out);
  return dispatch(pin == Pin::Input ? vst::effGetInputProperties : vst::effGetOutputProperties,
                  index, 0, out);
}

}  // namespace vsthost
