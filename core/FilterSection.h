#pragma once

#include <array>
#include <cstdint>

#include "base/Relaxed.h"
#include "core/BiquadSection.h"

// The optional high-pass / low-pass stage run on the plug-in's output.
//
// Setters, rate changes and processing must be serialised by the owner (the
// effect's instance lock). The getters read atomics and may be called from any
// thread, e.g. by a view mirroring the settings.
class FilterSection {
 public:
  static constexpr int32_t kChunk = 64;
  // Each pass uses kChunk samples of these buffers.
  static constexpr int32_t kBufferSize = 128;
  static constexpr int32_t kSectionCount = 8;

  // Section indices: HP stage 1/2 and LP stage 1/2, left then right.
  enum Section : int32_t {
    kHP1Left = 0,
    kHP2Left = 1,
    kHP1Right = 2,
    kHP2Right = 3,
    kLP1Left = 4,
    kLP2Left = 5,
    kLP1Right = 6,
    kLP2Right = 7,
  };

  FilterSection();
  FilterSection(const FilterSection&) = delete;
  FilterSection& operator=(const FilterSection&) = delete;

  // Limited to 44100..192000 Hz; every section is re-derived for it.
  void setSampleRate(float rate);
  void recomputeAll();
  void clearState();

  // v is normalised 0..1 and is stored as given.
  void setHPState(float v);
  void setHPSlope(float v);
  void setHPFreq(float v);
  void setLPState(float v);
  void setLPSlope(float v);
  void setLPFreq(float v);

  void filterStereo(float* left, float* right, int32_t n);
  // The result also goes to other when it is a distinct buffer.
  void filterMono(float* channel, int32_t n, float* other);

  float getSampleRate() const { return sampleRate.load(); }

  float getHPStateValue() const { return hpStateValue.load(); }
  float getHPSlopeValue() const { return hpSlopeValue.load(); }
  float getHPFreqValue() const { return hpFreqValue.load(); }
  float getLPStateValue() const { return lpStateValue.load(); }
  float getLPSlopeValue() const { return lpSlopeValue.load(); }
  float getLPFreqValue() const { return lpFreqValue.load(); }

  int32_t getHPIn() const { return hpIn.load(); }
  int32_t getHPSlope() const { return hpSlope.load(); }
  float getHPFrequency() const { return hpFrequency.load(); }
  int32_t getLPIn() const { return lpIn.load(); }
  int32_t getLPSlope() const { return lpSlope.load(); }
  float getLPFrequency() const { return lpFrequency.load(); }

  float getWet() const { return wWet.load(); }
  float getDry() const { return wDry.load(); }

  const BiquadSection& section(int32_t index) const {
    return sections[static_cast<std::size_t>(index)];
  }

 private:
  void filterChannel(float* work, int32_t m, float* lowPassed, int32_t firstHP, int32_t firstLP,
                     float wet, float dry);
  void applyHPActivity();
  void applyLPActivity();

  Relaxed<float> sampleRate;

  Relaxed<float> hpStateValue;
  Relaxed<float> hpSlopeValue;
  Relaxed<float> hpFreqValue;
  Relaxed<float> lpStateValue;
  Relaxed<float> lpSlopeValue;
  Relaxed<float> lpFreqValue;

  Relaxed<int32_t> hpIn;
  Relaxed<int32_t> hpSlope;
  Relaxed<float> hpFrequency;
  Relaxed<int32_t> lpIn;
  Relaxed<int32_t> lpSlope;
  Relaxed<float> lpFrequency;

  Relaxed<float> wWet;
  Relaxed<float> wDry;

  std::array<BiquadSection, kSectionCount> sections;

  std::array<float, kBufferSize> workLeftA;
  std::array<float, kBufferSize> workRightA;
  std::array<float, kBufferSize> workLeftB;
  std::array<float, kBufferSize> workRightB;
};
