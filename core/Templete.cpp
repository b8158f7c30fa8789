/*
 * Runs a stereo or mono audio effect that applies a gliding trim gain and an optional
 * high-pass/low-pass filter, then passes the result to one of three meter engines chosen by the
 * Meter parameter. Parameters are kept as normalised mirrors in values_ and routed to the trim
 * target, the meter engines or the filter. Filter changes that find the instance lock busy are
 * deferred through filterPending_ and replayed from the mirrors at the start of the next locked
 * block. The state is saved as little-endian floats at fixed byte offsets. resume derives every
 * rate-dependent value, and suspend clears running state.
 */
#include "core/Templete.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/BoundedText.h"
#include "base/ParameterRanges.h"
#include "core/FilterSection.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"
#include "platform/AEffEditor.h"
#include "platform/MonotonicClock.h"

namespace {

using namespace params;
using ranges::onOff;
using ranges::threeWay;

constexpr const char* kProductName = "ZTK Morvane";
constexpr const char* kVendor = "https://ztk-morvane.example";

// Layout of the saved state.
constexpr int kChunkMarkerAt = 0;
// The offsets are byte positions in chunk_, and each parameter takes four bytes.
constexpr float kChunkMarker = 300.0f;
constexpr int kChunkLabelAt = 4;
constexpr int kChunkHostAt = 44;
// setChunk reads engine values from these fixed offsets, four bytes per index counted from each
// engine's first index.
constexpr int kChunkRmsAt = 300;
constexpr int kChunkVuAt = 340;
constexpr int kChunkPpmAt = 376;

// Shared by every instance in the process: setDefaults seeds a new instance's Meter setting from
// the type most recently chosen by any instance.
Relaxed<MeterType> gMeterType{MeterType::kVU};

// Always writes little-endian, whatever the host order, so that getFloat reads the same value
// back. For example, 1.0f (bits 0x3F800000) becomes the bytes 00 00 80 3F.
void putFloat(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  p[0] = static_cast<uint8_t>(bits);
  p[1] = static_cast<uint8_t>(bits >> 8);
  p[2] = static_cast<uint8_t>(bits >> 16);
  p[3] = static_cast<uint8_t>(bits >> 24);
}

float getFloat(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Any rate outside 20000..200000 Hz, including zero and NaN (for which both comparisons fail),
// falls back to 44100 Hz.
float sanitizeRate(float rate) { return (rate >= 20000.0f && rate <= 200000.0f) ? rate : 44100.0f; }

// Parameter display and label texts; the other host texts use their opcode's own limit.
void copyText(char* dst, const char* src) { copyBounded(dst, kParamTextBytes, src); }

// One sample of the trim glide; the guard runs in double so that a gain
// near zero settles to zero instead of lingering as a denormal.
inline float glideStep(float g, float target, float c) {
  // Moves g a fraction c of the way to target. At 44100 Hz c is 22.05/44100 = 0.0005, so a glide
  // from 1.0 toward 0.5 first gives 0.99975. Once g equals target, the step adds nothing, and
  // applyTrim relies on that to stop.
  g = (target - g) * c + g;
  g = static_cast<float>(static_cast<double>(g) + 1e-14);
  return static_cast<float>(static_cast<double>(g) - 1e-14);
}

// Four samples per operation on every x86 build; plain code elsewhere.
typedef float Quad __attribute__((vector_size(16)));

// Asks whether the ranges [a, a+n) and [b, b+n) share no float. Identical pointers with n > 0 are
// never apart, which is why callers test equality separately.
bool apart(const float* a, const float* b, int32_t n) { return a + n <= b || b + n <= a; }

// out[i] = g x in[i] (a copy at unity), out the same buffer as in or apart
// from it: each group of four is read before it is written.
void scaleChannel(const float* in, float* out, int32_t n, float g) {
  // At unity the gain is a plain copy, which is skipped entirely when the work is in place.
  if (g == 1.0f) {
    if (out != in) std::memcpy(out, in, static_cast<size_t>(n) * sizeof(float));
    return;
  }
  const Quad gain = {g, g, g, g};
  int32_t i = 0;
  // The memcpy loads and stores need no alignment. The tail loop finishes what the groups of four
  // leave: with n = 10, two groups cover 0..7 and the tail covers 8 and 9.
  for (; i + 4 <= n; i += 4) {
    Quad v;
    std::memcpy(&v, in + i, sizeof(v));
    v = gain * v;
    std::memcpy(out + i, &v, sizeof(v));
  }
  for (; i < n; ++i) out[i] = g * in[i];
}

// Samples from..frames at a steady gain g. Channel by channel when the
// buffers allow it; otherwise sample by sample, left and right read before
// either is written, as a host may hand the same buffer in and out.
template <bool kStereo>
void steadyGain(const float* inL, const float* inR, float* outL, float* outR, int32_t from,
                int32_t frames, float g) {
  // from is where applyTrim's glide stopped, so only the remaining samples get the steady gain.
  const int32_t n = frames - from;
  if (n <= 0) return;
  inL += from;
  inR += from;
  outL += from;
  outR += from;
  const bool leftOk = outL == inL || apart(outL, inL, n);
  const bool outsOk = outR == outL || apart(outR, outL, n);
  // The fast path needs each output to be its own input or apart from it, and each output apart
  // from the other channel's input, so that writing one channel can never overwrite input the
  // other has yet to read.
  if (kStereo && leftOk && outsOk && (outR == inR || apart(outR, inR, n)) && apart(outL, inR, n) &&
      apart(outR, inL, n)) {
    scaleChannel(inL, outL, n, g);
    scaleChannel(inR, outR, n, g);
    return;
  }
  // In mono both inputs are the same buffer, so only the left relations matter, and the right
  // output is filled by copying the finished left output.
  if (!kStereo && leftOk && outsOk) {
    scaleChannel(inL, outL, n, g);
    if (outR != outL) std::memcpy(outR, outL, static_cast<size_t>(n) * sizeof(float));
    return;
  }
  // Handles cases such as swapped buffers (outL == inR) by reading both samples of a frame before
  // writing either.
  for (int32_t i = 0; i < n; ++i) {
    const float l = inL[i], r = kStereo ? inR[i] : l;
    outL[i] = g * l;
    outR[i] = r * g;
  }
}

// Whether a stereo block can be copied while it is read, four samples of
// each channel at a time: each output is its own input or apart from both
// inputs, and the outputs are apart.
bool oneCopyPass(const float* inL, const float* inR, const float* outL, const float* outR,
                 int32_t n) {
  // This is stricter than the stereo test in steadyGain: each output must be its own input or
  // apart from both inputs, because the meter interleaves reading and copying.
  return apart(outL, outR, n) && (outL == inL || (apart(outL, inL, n) && apart(outL, inR, n))) &&
         (outR == inR || (apart(outR, inL, n) && apart(outR, inR, n)));
}

// Applies the trim to one block. The glide runs sample by sample while it
// moves; once a step leaves the gain where it was, every further step does,
// so the rest of the block is a steady gain (a copy at unity).
template <bool kStereo>
float applyTrim(const float* inL, const float* inR, float* outL, float* outR, int32_t frames,
                float g, float target, float c) {
  // Returns the gain reached, which the caller stores back into trimGain_ so the next block
  // continues the glide from there.
  int32_t i = 0;
  for (; i < frames; ++i) {
    const float next = glideStep(g, target, c);
    if (next == g) break;
    g = next;
    const float l = inL[i], r = kStereo ? inR[i] : l;
    outL[i] = g * l;
    outR[i] = r * g;
  }
  steadyGain<kStereo>(inL, inR, outL, outR, i, frames, g);
  return g;
}

}  // namespace

// Reports the process-wide meter type, not this instance's meterType_.
MeterType Templete::processMeterType() { return gMeterType.load(); }

Templete::Templete(vst::HostCallback audioMaster)
    : CPresetSystemEffect(audioMaster, 1, kHostCount) {
  // These starting values apply until the host sets the rate and block size.
  sampleRate_ = 44100.0f;
  blockSize_ = 1024;
  // The lock is released only if this call took it.
  const bool locked = lock_.lock();

  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(kUniqueID);
  setInitialDelay(0);
  setEffectVersion(1);
  setFlag(vst::effFlagsCanReplacing, true);
  setFlag(vst::effFlagsProgramChunks, true);
  setFlag(vst::effFlagsCanDoubleReplacing, false);

  // Every allocation can yield null. Later code checks chunk_ and filter_ before use, and engine()
  // then returns null for a missing meter.
  chunk_.reset(new (std::nothrow) uint8_t[kChunkBytes]);
  rms_.reset(new (std::nothrow) RMSMeter(this));
  vu_.reset(new (std::nothrow) VUmeter(this));
  ppm_.reset(new (std::nothrow) PPMmeter(this));
  filter_.reset(new (std::nothrow) FilterSection());

  // Runs before the suspend/resume sequence so that resume finds a trim target and filter mirrors
  // to derive from.
  setDefaults();
  // The editor comes with the editor layer; without one the flag stays clear.
  setFlag(vst::effFlagsHasEditor, editor_ != nullptr);

  // Suspend, resume, suspend: the order the effect has always gone through at
  // construction; it leaves every part reset at the rate and suspended.
  suspend();
  resume();
  suspend();
  if (locked) lock_.unlock();
}

Templete::~Templete() {
  // The editor may still call back into the effect while it goes.
  setEditor(nullptr);
}

// Null when the engine's allocation failed or the type matches no case.
MeterEngine* Templete::engine(MeterType type) const {
  switch (type) {
    case MeterType::kVU: return vu_.get();
    case MeterType::kRMS: return rms_.get();
    case MeterType::kPPM: return ppm_.get();
  }
  return nullptr;
}

// Table defaults come first, then the per-instance overrides. GSIcal and Meter encode an index as
// index × 0.5, so mode 2 is stored as 1.0 and meter type 1 as 0.5.
void Templete::setDefaults() {
  for (int i = 0; i < kNamedCount; ++i) values_[i].store(kTable[i].defaultValue);
  const int mode = MeterSettingsStore::currentMode();
  const MeterType type = gMeterType.load();
  values_[kGSIcal].store(static_cast<float>(mode) * 0.5f);
  values_[kMeter].store(static_cast<float>(static_cast<int>(type)) * 0.5f);
  calibrationMode_.store(mode);
  meterType_.store(type);
  process_.store(0);
  procFlt_.store(0);
  trimDb_.store(0.0f);
  trimTarget_.store(1.0f);
  trimGain_.store(1.0f);

  if (filter_ != nullptr) {
    values_[kHPStat].store(filter_->getHPStateValue());
    values_[kHPSlope].store(filter_->getHPSlopeValue());
    values_[kHPFreq].store(filter_->getHPFreqValue());
    values_[kLPStat].store(filter_->getLPStateValue());
    values_[kLPSlope].store(filter_->getLPSlopeValue());
    values_[kLPFreq].store(filter_->getLPFreqValue());
  }
  // Values for engine-range indices whose engine is missing start at zero.
  for (Relaxed<float>& v : orphanValues_) v.store(0.0f);
  std::memset(stripLabel_, 0, sizeof stripLabel_);
  copyBounded(stripLabel_, sizeof stripLabel_, "Master Track");
}

// Builds the label in a zero-filled local buffer and copies at most kLabelBytes − 2 characters, so
// the stored label is always terminated. A null text clears it.
void Templete::setStripLabel(const char* text) {
  char label[kLabelBytes] = {};
  if (text != nullptr) {
    size_t n = 0;
    while (n < kLabelBytes - 2 && text[n] != '\0') ++n;
    std::memcpy(label, text, n);
  }
  std::memcpy(stripLabel_, label, sizeof label);
}

// ---------------------------------------------------------------- parameters

void Templete::setParameter(int32_t index, float value) {
  // A NaN carries no value: it leaves the parameter as it is.
  if (std::isnan(value)) value = getParameter(index);
  // Clamping comes after the NaN substitution, so every stored value lies in 0..1.
  if (value < 0.0f) value = 0.0f;
  if (value > 1.0f) value = 1.0f;

  if (index >= 0 && index < kNamedCount) {
    switch (index) {
      case kProcess: {
        // Try-lock: if a block holds the lock, the filter is left alone and flagged for replay.
        // Switching Process on recomputes the filter; switching it off clears the filter's state.
        InstanceLock::Guard guard(lock_);
        values_[index].store(value);
        process_.store(onOff(value));
        if (!guard.owns())
          filterPending_.store(true);
        else if (filter_ != nullptr) {
          if (onOff(value) != 0)
            filter_->recomputeAll();
          else
            filter_->clearState();
        }
        break;
      }
      case kTrim: {
        values_[index].store(value);
        // Only the target changes here; the audio path glides trimGain_ toward it over later
        // blocks.
        const float db = ranges::trimDb(value);
        trimDb_.store(db);
        trimTarget_.store(ranges::trimGain(db));
        break;
      }
      case kGSIcal: {
        values_[index].store(value);
        // threeWay gives a mode of 0..2. It becomes the process-wide current mode and is also
        // handed, as the raw value, to every engine.
        const int mode = threeWay(value);
        calibrationMode_.store(mode);
        MeterSettingsStore::setCurrentMode(mode);
        forEachEngine([value](MeterEngine& e) { e.applyCalibrationMode(value); });
        break;
      }
      case kMeter: {
        values_[index].store(value);
        // The type is stored both for this instance and process-wide, so later instances start
        // with it.
        const MeterType type = meterTypeFromValue(value);  // value is clamped
        meterType_.store(type);
        gMeterType.store(type);
        break;
      }
      case kLRMS:
        values_[index].store(value);
        forEachEngine([value](MeterEngine& e) { e.setMidSide(value); });
        break;
      case kHold:
        values_[index].store(value);
        forEachEngine([value](MeterEngine& e) { e.setHold(value); });
        break;
      case kLagTime:
        values_[index].store(value);
        forEachEngine([value](MeterEngine& e) { e.setLag(value); });
        break;
      case kProcFlt:
      case kHPStat:
      case kHPSlope:
      case kHPFreq:
      case kLPStat:
      case kLPSlope:
      case kLPFreq: applyFilterParameter(index, value); break;
      default:  // Strips, ShowFlt, ShowLbl: only the editor reads them
        values_[index].store(value);
        break;
    }
  } else if (index == kWriteGlobalDefaults) {
    // Action indices carry no state: the value is ignored and nothing is stored.
    forEachEngine([](MeterEngine& e) { e.writeGlobalDefaults(); });
  } else if (index == kResetOvers) {
    forEachEngine([](MeterEngine& e) { e.resetOvers(); });
  } else if (isEngineIndex(index)) {
    // An engine-range index whose engine is missing is still kept, in orphanValues_ at its offset
    // from kRmsFirst, so getParameter and getChunk can return it.
    if (MeterEngine* e = engineOwning(index))
      e->setParameter(index, value);
    else
      orphanValues_[index - kRmsFirst].store(value);
  }
  // The editor hears of every index set here, action indices included.
  if (editor_ != nullptr) editor_->setParameter(index, value);
}

// The mirror and procFlt_ are stored before the lock test, so a deferred change can later be
// rebuilt from values_ alone.
void Templete::applyFilterParameter(int32_t index, float v) {
  InstanceLock::Guard guard(lock_);
  values_[index].store(v);
  if (index == kProcFlt) procFlt_.store(onOff(v));
  if (!guard.owns()) {
    // Never touch the filter while a block may be running through it.
    filterPending_.store(true);
    return;
  }
  if (filter_ == nullptr) return;
  switch (index) {
    case kProcFlt:
      if (onOff(v) != 0)
        filter_->recomputeAll();
      else
        filter_->clearState();
      break;
    case kHPStat: filter_->setHPState(v); break;
    case kHPSlope: filter_->setHPSlope(v); break;
    case kHPFreq: filter_->setHPFreq(v); break;
    case kLPStat: filter_->setLPState(v); break;
    case kLPSlope: filter_->setLPSlope(v); break;
    case kLPFreq: filter_->setLPFreq(v); break;
    default: break;
  }
}

// Called with the lock held, for changes that arrived while it was busy.
void Templete::syncFilterFromMirrors() {
  // The pending flag does not record which setting changed, so all six filter settings are
  // reapplied. The final test then enacts any deferred Process or ProcFlt toggle.
  if (filter_ == nullptr) return;
  filter_->setHPState(values_[kHPStat].load());
  filter_->setHPSlope(values_[kHPSlope].load());
  filter_->setHPFreq(values_[kHPFreq].load());
  filter_->setLPState(values_[kLPStat].load());
  filter_->setLPSlope(values_[kLPSlope].load());
  filter_->setLPFreq(values_[kLPFreq].load());
  if (process_.load() != 0 && procFlt_.load() != 0)
    filter_->recomputeAll();
  else
    filter_->clearState();
}

MeterEngine* Templete::engineOwning(int32_t index) const {
  return isEngineIndex(index) ? engine(engineOf(index)) : nullptr;
}

// Named indices return their mirror, spare host indices return kSpareValue, engine indices return
// the engine's value or the orphan copy, and anything else returns 0.
float Templete::getParameter(int32_t index) {
  if (index >= 0 && index < kNamedCount) return values_[index].load();
  if (index >= kNamedCount && index < kHostCount) return kSpareValue;
  if (isEngineIndex(index)) {
    MeterEngine* e = engineOwning(index);
    return e != nullptr ? e->getParameter(index) : orphanValues_[index - kRmsFirst].load();
  }
  return 0.0f;
}

// Every parameter gets the same two-space unit label.
void Templete::getParameterLabel(int32_t index, char* label) {
  if (label != nullptr) copyText(label, "  ");
}

void Templete::getParameterName(int32_t index, char* text) {
  if (text == nullptr) return;
  if (index >= 0 && index < kNamedCount)
    copyBounded(text, vst::kVstMaxParamStrLen, kTable[index].name);
  else
    text[0] = '\0';
}

void Templete::getParameterDisplay(int32_t index, char* text) {
  if (text == nullptr) return;
  text[0] = '\0';
  if (index < 0 || index >= kNamedCount) return;
  const float v = values_[index].load();
  if (const char* c =
          choiceText(index, ranges::choice(v, kTable[index].steps == Steps::kThree ? 2 : 1))) {
    // Without the shown meter's engine there is no reading to name.
    if (index != kLRMS || engine(meterType()) != nullptr) copyText(text, c);
    return;
  }
  switch (index) {
    case kTrim: ranges::trimText(trimDb_.load(), text, kParamTextBytes); break;
    case kHPFreq: ranges::frequencyText(ranges::highPassHz(v), text, kParamTextBytes); break;
    case kLPFreq:
      if (v < 0.0f || v > 1.0f)
        copyText(text, "UNDEF");
      else
        ranges::frequencyText(ranges::lowPassHz(v), text, kParamTextBytes);
      break;
    case kLagTime: {
      const MeterEngine* e = engine(meterType());
      // Shows the shown engine's own lag in milliseconds when that engine exists; otherwise it is
      // derived from the stored value.
      const int ms = e != nullptr ? e->lagMs() : ranges::lagMs(v);
      ranges::lagText(ms, text, kParamTextBytes);
      break;
    }
    default: break;
  }
}

// Only the named parameters are offered for automation.
bool Templete::canParameterBeAutomated(int32_t index) { return index >= 0 && index < kNamedCount; }

bool Templete::getParameterProperties(int32_t index, vst::VstParameterProperties* p) {
  if (p == nullptr || index < 0 || index >= kNamedCount) return false;
  const ParameterInfo& info = kTable[index];
  float step = 1.0f, small = 1.0f, large = 1.0f;
  int32_t flags = vst::kVstParameterUsesFloatStep;
  // kFine steps by 1/41 (about 0.024) with a small step of 1/401. kThree steps by 0.5, giving the
  // three positions 0, 0.5 and 1. kLag steps by 1/99.9 with a small step of 1/999.
  switch (info.steps) {
    case Steps::kSwitch: flags |= vst::kVstParameterIsSwitch; break;
    case Steps::kFine:
      step = 1.0f / 41.0f;
      small = 1.0f / 401.0f;
      large = 1.0f / 41.0f;
      break;
    case Steps::kThree: step = small = large = 0.5f; break;
    case Steps::kLag:
      step = 1.0f / 99.9f;
      small = 1.0f / 999.0f;
      large = 1.0f / 99.9f;
      break;
  }
  p->flags = flags;
  p->stepFloat = step;
  p->smallStepFloat = small;
  p->largeStepFloat = large;
  // The label fields are zeroed first so that no bytes are left over from the host's buffer.
  std::memset(p->label, 0, sizeof p->label);
  copyBounded(p->label, vst::kVstMaxLabelLen, info.name);
  std::memset(p->shortLabel, 0, sizeof p->shortLabel);
  copyBounded(p->shortLabel, vst::kVstMaxShortLabelLen, info.name);
  return true;
}

// ---------------------------------------------------------------- chunk

int32_t Templete::getChunk(void** data, bool isPreset) {
  if (data == nullptr || chunk_ == nullptr) return 0;
  // Zeroing first makes every unused byte zero on each call. The returned pointer is into chunk_,
  // which this instance owns and refills on the next getChunk or setChunk.
  std::memset(chunk_.get(), 0, kChunkBytes);
  putFloat(chunk_.get() + kChunkMarkerAt, kChunkMarker);
  std::memcpy(chunk_.get() + kChunkLabelAt, stripLabel_, kLabelBytes);
  int at = kChunkHostAt;
  for (int i = 0; i < kHostCount; ++i, at += 4) putFloat(chunk_.get() + at, getParameter(i));
  // Engine values are packed in index order right after the host values, and indices that are not
  // engine indices are skipped.
  for (int i = kRmsFirst; i <= kPpmLast; ++i) {
    if (!isEngineIndex(i)) continue;
    putFloat(chunk_.get() + at, getParameter(i));
    at += 4;
  }
  *data = chunk_.get();
  return kChunkBytes;
}

int32_t Templete::setChunk(void* data, int32_t byteSize, bool isPreset) {
  // Short chunks are not ours: refusing keeps the settings the user has.
  if (data == nullptr || chunk_ == nullptr || byteSize < kChunkBytes) return 0;
  std::memset(chunk_.get(), 0, kChunkBytes);
  // Exactly kChunkBytes are taken; anything beyond is ignored.
  std::memcpy(chunk_.get(), data, kChunkBytes);

  std::memcpy(stripLabel_, chunk_.get() + kChunkLabelAt, kLabelBytes);
  // The terminator is forced because the saved bytes may fill the whole label.
  stripLabel_[kLabelBytes - 1] = '\0';
  // Going through setParameter lets the editor learn of the new label, since every call there ends
  // by forwarding the index to it.
  setParameter(kStripLabelChanged, 0.0f);

  // Host values are restored in index order, so GSIcal is set before the mode test below reads it.
  for (int i = 0; i < kHostCount; ++i)
    setParameter(i, getFloat(chunk_.get() + kChunkHostAt + 4 * i));

  const int mode = threeWay(values_[kGSIcal].load());
  // Engine values are restored only in modes 1 and 2 (Session, Instance). In mode 0 (Global) the
  // engines keep the settings they have.
  if (mode == 1 || mode == 2) {
    for (int i = kRmsFirst; i <= kRmsLast; ++i)
      setParameter(i, getFloat(chunk_.get() + kChunkRmsAt + 4 * (i - kRmsFirst)));
    for (int i = kVuFirst; i <= kVuLast; ++i)
      setParameter(i, getFloat(chunk_.get() + kChunkVuAt + 4 * (i - kVuFirst)));
    for (int i = kPpmFirst; i <= kPpmLast; ++i)
      setParameter(i, getFloat(chunk_.get() + kChunkPpmAt + 4 * (i - kPpmFirst)));
  }
  return 0;
}

// ---------------------------------------------------------------- host queries

bool Templete::getEffectName(char* name) {
  if (name == nullptr) return false;
  copyBounded(name, vst::kVstMaxEffectNameLen, kProductName);
  return true;
}

bool Templete::getProductString(char* text) {
  if (text == nullptr) return false;
  copyBounded(text, vst::kVstMaxProductStrLen, kProductName);
  return true;
}

bool Templete::getVendorString(char* text) {
  if (text == nullptr) return false;
  copyBounded(text, vst::kVstMaxVendorStrLen, kVendor);
  return true;
}

int32_t Templete::canDo(char* text) {
  if (text == nullptr) return 0;
  static const char* const kCanDo[] = {"offline", "plugAsChannelInsert", "1in1out", "1in2out",
                                       "2in2out"};
  for (const char* c : kCanDo)
    if (std::strcmp(text, c) == 0) return 1;
  return 0;
}

intptr_t Templete::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
  constexpr int32_t kPreS = 0x50726553;
  constexpr intptr_t kAeCs = 0x41654373;
  // Only this one index/value pair is recognised. opt is passed to the editor as a scale factor,
  // and the answer is 1 only when an editor exists and accepts it.
  if (index == kPreS && value == kAeCs)
    return editor_ != nullptr && editor_->setScaleFactor(opt) ? 1 : 0;
  return 0;
}

bool Templete::getInputProperties(int32_t index, vst::VstPinProperties* props) {
  if (props == nullptr || index < 0 || index > 1) return false;
  // Pins are numbered 1 and 2 in their labels.
  std::snprintf(props->label, sizeof props->label, "%s %1d In", kProductName, index + 1);
  props->flags = vst::kVstPinIsActive | vst::kVstPinIsStereo;
  return true;
}

bool Templete::getOutputProperties(int32_t index, vst::VstPinProperties* props) {
  if (props == nullptr || index < 0 || index > 1) return false;
  std::snprintf(props->label, sizeof props->label, "%s %1d Out", kProductName, index + 1);
  props->flags = vst::kVstPinIsActive | vst::kVstPinIsStereo;
  return true;
}

bool Templete::setSpeakerArrangement(vst::VstSpeakerArrangement* input,
                                     vst::VstSpeakerArrangement* output) {
  // A missing arrangement counts as −1 channels and is refused. The layouts accepted are 1→1, 1→2
  // and 2→2. A refused layout still stores both pair flags as true.
  const int in = input != nullptr ? input->numChannels : -1;
  const int out = output != nullptr ? output->numChannels : -1;
  bool inPair = true, outPair = true, ok = false;
  if (in == 1 && out == 1) {
    inPair = outPair = false;
    ok = true;
  } else if (in == 1 && out == 2) {
    inPair = false;
    ok = true;
  } else if (in == 2 && out == 2) {
    ok = true;
  }
  inputPair_.store(inPair);
  outputPair_.store(outPair);
  return ok;
}

// ---------------------------------------------------------------- lifecycle

void Templete::resume() {
  // The filter and meters get the sanitised rate, while hostRate_ keeps the host's raw rate for
  // timing.
  const float rate = sanitizeRate(sampleRate_);
  internalRate_ = rate;
  hostRate_.store(sampleRate_);
  // The trim jumps straight to its target, so no glide carries across a resume.
  trimGain_.store(trimTarget_.load());
  // Scaling by the rate keeps the glide's time constant at about 1/22.05 s (around 45 ms): c is
  // 0.0005 at 44100 Hz and about 0.00023 at 96000 Hz.
  trimCoef_.store(22.05f / rate);
  if (filter_ != nullptr) {
    filter_->setSampleRate(rate);
    filter_->recomputeAll();
  }
  forEachEngine([rate](MeterEngine& e) { e.prepare(rate); });
  const intptr_t latency = getOutputLatency();
  // The latency is converted to seconds: 512 samples at 44100 Hz is about 0.0116 s.
  outputLatency_.store(latency > 0 ? static_cast<double>(latency) / rate : 0.0);
}

void Templete::suspend() {
  // The trim is settled at its target, the filter state is cleared, and each engine is suspended.
  trimGain_.store(trimTarget_.load());
  if (filter_ != nullptr) filter_->clearState();
  forEachEngine([](MeterEngine& e) { e.suspend(); });
}

// ---------------------------------------------------------------- audio

bool Templete::pinConnected(int32_t pin, bool output) {
  if (!hasHost()) return true;
  // Without a host, pins count as connected; otherwise a host reply of 0 is taken as connected.
  return callHost(vst::audioMasterPinConnected, pin, output ? 1 : 0) == 0;
}

float* Templete::rightOutput(float** outputs) {
  float* right = outputs[1];
  // The call falls back to the left output when the right one is missing, is the same buffer, is
  // not part of a pair, or is disconnected; both channels then write one buffer.
  if (right != nullptr && right != outputs[0] && outputPair_.load() && pinConnected(1, true))
    return right;
  return outputs[0];
}

void Templete::processReplacing(float** inputs, float** outputs, int32_t frames) {
  if (outputs == nullptr || outputs[0] == nullptr) return;
  if (frames < 0) frames = 0;
  if (inputs == nullptr || inputs[0] == nullptr) {
    // Nothing to read: the block is silence, and the meters see it so.
    float* right = outputs[1] != nullptr ? outputs[1] : outputs[0];
    for (int32_t i = 0; i < frames; ++i) outputs[0][i] = right[i] = 0.0f;
    return;
  }
  // Try-lock: while a setter holds the lock, the block is copied through unprocessed and
  // unmetered.
  InstanceLock::Guard guard(lock_);
  if (!guard.owns()) {
    passThrough(inputs, outputs, frames);
    return;
  }
  // Read first: the exchange is a locked operation, and mostly nothing is pending.
  if (filterPending_.load() && filterPending_.exchange(false)) syncFilterFromMirrors();
  const bool stereo =
      inputs[1] != nullptr && inputs[1] != inputs[0] && inputPair_.load() && pinConnected(1, false);
  if (stereo)
    processStereo(inputs, outputs, frames);
  else
    processMono(inputs, outputs, frames);
}

void Templete::passThrough(float** inputs, float** outputs, int32_t frames) {
  const float* inL = inputs[0];
  const float* inR = inputs[1] != nullptr ? inputs[1] : inputs[0];
  float* outL = outputs[0];
  float* outR = outputs[1] != nullptr ? outputs[1] : outputs[0];
  // Both samples of a frame are read before either is written, and a missing right buffer falls
  // back to the left.
  for (int32_t i = 0; i < frames; ++i) {
    const float l = inL[i], r = inR[i];
    outL[i] = l;
    outR[i] = r;
  }
}

void Templete::processStereo(float** inputs, float** outputs, int32_t frames) {
  const float* inL = inputs[0];
  float* outL = outputs[0];
  float* outR = rightOutput(outputs);
  // The right input can only differ from the left where the right output can.
  const float* inR = inputs[1];
  // Process on with the trim settled at unity and the filters out is the
  // same copy as Process off (applyTrim would find nothing to glide).
  const bool process = process_.load() != 0;
  const float gain = trimGain_.load();
  // The trim and filter run only when there is work to do: a gain away from unity, a glide that
  // would still move, or an active filter.
  if (process && (gain != 1.0f || glideStep(gain, trimTarget_.load(), trimCoef_.load()) != gain ||
                  (procFlt_.load() != 0 && filter_ != nullptr))) {
    const float target = trimTarget_.load();
    const float c = trimCoef_.load();
    trimGain_.store(applyTrim<true>(inL, inR, outL, outR, frames, gain, target, c));
    if (procFlt_.load() != 0 && filter_ != nullptr) {
      // When the right output has collapsed onto the left, the mono filter is used, and it writes
      // no second copy because other is the same buffer.
      if (outR != outL)
        filter_->filterStereo(outL, outR, frames);
      else
        filter_->filterMono(outL, frames, outR);
    }
  } else if (MeterEngine* e = engine(meterType());
             e != nullptr && oneCopyPass(inL, inR, outL, outR, frames)) {
    // The meter copies the block to the outputs as it reads it.
    publishTiming(frames);
    float* channels[2] = {const_cast<float*>(inL), const_cast<float*>(inR)};
    float* copies[2] = {outL, outR};
    e->measureStereoCopying(channels, copies, frames);
    return;
  } else {
    // Steady unity gain, used when a single copying pass by the meter is not possible or no engine
    // exists.
    steadyGain<true>(inL, inR, outL, outR, 0, frames, 1.0f);
  }
  publishTiming(frames);
  float* channels[2] = {outL, outR};
  measure(channels, frames, true);
}

void Templete::processMono(float** inputs, float** outputs, int32_t frames) {
  const float* in = inputs[0];
  float* outL = outputs[0];
  float* outR = rightOutput(outputs);
  if (process_.load() != 0) {
    const float target = trimTarget_.load();
    const float c = trimCoef_.load();
    // In mono the trim always runs while Process is on, and the one input serves as both channels.
    trimGain_.store(applyTrim<false>(in, in, outL, outR, frames, trimGain_.load(), target, c));
    if (procFlt_.load() != 0 && filter_ != nullptr) filter_->filterMono(outL, frames, outR);
  } else {
    steadyGain<false>(in, in, outL, outR, 0, frames, 1.0f);
  }
  publishTiming(frames);
  float* channels[2] = {outL, outR};
  measure(channels, frames, false);
}

void Templete::publishTiming(int32_t frames) {
  // Blocks are timed with a monotonic clock, and the duration is the frame count over the rate:
  // 512 frames at 48000 Hz gives about 0.0107 s.
  blockTime_.store(monotonicSeconds());
  // A host rate of zero or NaN would make the duration meaningless.
  const float host = hostRate_.load();
  const float hostRate = host > 0.0f ? host : internalRate_;
  blockDuration_.store(static_cast<double>(frames) / static_cast<double>(hostRate));
}

void Templete::measure(float** channels, int32_t frames, bool stereo) {
  // Without the chosen engine, the block goes unmetered.
  if (MeterEngine* e = engine(meterType())) e->measure(channels, frames, stereo);
}
