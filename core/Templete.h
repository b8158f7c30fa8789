// The effect object the host holds: parameters, state chunk, audio path,
// and ownership of the three meter engines and the filter unit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "base/MeterType.h"
#include "base/Relaxed.h"
#include "core/EditorModel.h"
#include "core/ParameterTable.h"
#include "meters/MeterOwner.h"
#include "platform/InstanceLock.h"
#include "presets/CPresetSystemEffect.h"

class FilterSection;
class MeterEngine;
class RMSMeter;
class VUmeter;
class PPMmeter;

class Templete : public CPresetSystemEffect, public MeterOwner, public EditorModel {
 public:
  static constexpr int32_t kUniqueID = vst::fourCC('Z', 'k', 'M', 'v');
  static constexpr int32_t kChunkBytes = 596;
  static constexpr int kLabelBytes = 40;
  static constexpr float kDefaultBlockDuration = 256.0f;

  explicit Templete(vst::HostCallback audioMaster);
  ~Templete() override;

  // Parameters.
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void setParameterAutomated(int32_t index, float value) override {
    CPresetSystemEffect::setParameterAutomated(index, value);
  }
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  bool canParameterBeAutomated(int32_t index) override;
  bool getParameterProperties(int32_t index, vst::VstParameterProperties* p) override;

  // State chunk.
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

  // Host queries.
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override { return 3040; }
  int32_t canDo(char* text) override;
  // Hosts pass the editor's scale factor here ('PreS', 'AeCs', factor in opt).
  intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;
  vst::PlugCategory getPlugCategory() override { return vst::kPlugCategMastering; }
  bool getInputProperties(int32_t index, vst::VstPinProperties* props) override;
  bool getOutputProperties(int32_t index, vst::VstPinProperties* props) override;
  bool setSpeakerArrangement(vst::VstSpeakerArrangement* input,
                             vst::VstSpeakerArrangement* output) override;

  // Lifecycle and audio.
  void resume() override;
  void suspend() override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;

  // What the editor, panels and strips read.
  RMSMeter* rmsMeter() const { return rms_.get(); }
  VUmeter* vuMeter() const { return vu_.get(); }
  PPMmeter* ppmMeter() const { return ppm_.get(); }
  // The engine of a meter type; nullptr when it could not be made.
  MeterEngine* engine(MeterType type) const override;
  // The engine a setting belongs to; nullptr for other indices and for an
  // engine that could not be made.
  MeterEngine* engineOwning(int32_t index) const;
  FilterSection* filterSection() const { return filter_.get(); }
  MeterType meterType() const { return meterType_.load(); }
  int calibrationMode() const { return calibrationMode_.load(); }
  float trimDb() const { return trimDb_.load(); }
  float trimGainTarget() const { return trimTarget_.load(); }
  float currentTrimGain() const { return trimGain_.load(); }
  bool inputPairInUse() const { return inputPair_.load(); }
  bool outputPairInUse() const { return outputPair_.load(); }
  // Seconds on the platform's tick count (platform/MonotonicClock.h).
  double lastBlockTime() const override { return blockTime_.load(); }
  double lastBlockDuration() const override { return blockDuration_.load(); }
  double outputLatencySeconds() const override { return outputLatency_.load(); }
  float internalSampleRate() const { return internalRate_; }
  const char* stripLabel() const override { return stripLabel_; }
  InstanceLock& instanceLock() { return lock_; }
  // The label strip writes at most 38 characters.
  void setStripLabel(const char* text) override;

  // Process-wide choices a new instance starts from.
  static MeterType processMeterType();

 private:
  void setDefaults();
  void applyFilterParameter(int32_t index, float v);
  void syncFilterFromMirrors();
  void processStereo(float** inputs, float** outputs, int32_t frames);
  void processMono(float** inputs, float** outputs, int32_t frames);
  void passThrough(float** inputs, float** outputs, int32_t frames);
  void publishTiming(int32_t frames);
  bool pinConnected(int32_t pin, bool output);
  float* rightOutput(float** outputs);
  void measure(float** channels, int32_t frames, bool stereo);
  // Calls f on each engine that exists, in the order RMS, VU, PPM.
  template <typename F>
  void forEachEngine(F f) {
    for (MeterType type : {MeterType::kRMS, MeterType::kVU, MeterType::kPPM}) {
      if (MeterEngine* e = engine(type)) f(*e);
    }
  }

  Relaxed<float> values_[params::kNamedCount];
  // The engines own their settings; these only stand in for an engine that
  // could not be made, so that its settings still round-trip.
  Relaxed<float> orphanValues_[params::kPpmLast - params::kRmsFirst + 1];

  Relaxed<int> process_{0};
  Relaxed<int> procFlt_{0};
  Relaxed<MeterType> meterType_{MeterType::kVU};
  Relaxed<int> calibrationMode_{1};
  Relaxed<float> trimDb_{0.0f};
  Relaxed<float> trimTarget_{1.0f};
  Relaxed<float> trimGain_{1.0f};
  Relaxed<float> trimCoef_{0.0005f};
  Relaxed<bool> inputPair_{true};
  Relaxed<bool> outputPair_{true};
  Relaxed<double> blockTime_{0.0};
  Relaxed<double> blockDuration_{kDefaultBlockDuration};
  Relaxed<double> outputLatency_{0.0};
  // Set when a filter change could not get the lock; the next block applies it.
  Relaxed<bool> filterPending_{false};
  float internalRate_ = 44100.0f;
  // The host's own rate as of the last resume: block durations use it.
  Relaxed<float> hostRate_{44100.0f};

  char stripLabel_[kLabelBytes];
  InstanceLock lock_;

  // Any of these may be missing when memory ran short.
  std::unique_ptr<uint8_t[]> chunk_;
  std::unique_ptr<PPMmeter> ppm_;
  std::unique_ptr<VUmeter> vu_;
  std::unique_ptr<RMSMeter> rms_;
  std::unique_ptr<FilterSection> filter_;
};
