// A host session decoded from bytes: dispatcher calls with in- and
// out-of-range arguments, parameter changes with any float, audio blocks of
// odd sizes and odd samples, suspend/resume and rate changes in any order.
// A second instance stands beside the fuzzed one and must not notice.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "fuzz/FuzzHost.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/Invariants.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

namespace {

using Effect = std::unique_ptr<Templete>;

// The instance is switched on only after the rate and block size are set, so its first resume
// already sees both.
Effect makeInstance() {
  Effect t(new Templete(FuzzHost::callback));
  vst::AEffect* e = t->getAeffect();
  e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  e->dispatcher(e, vst::effSetBlockSize, 0, 512, nullptr, 0.0f);
  e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  return t;
}

// Heap memory of exactly n bytes, filled, so that overruns are caught.
struct HostBuffer {
  // At least one byte is allocated so a zero size still gives a usable pointer. The fill byte lets
  // the checks tell whether the effect wrote into the buffer.
  explicit HostBuffer(size_t n, char fill = '\x5a') : size(n), bytes(new char[n > 0 ? n : 1]) {
    std::memset(bytes.get(), fill, n > 0 ? n : 1);
  }
  size_t size;
  std::unique_ptr<char[]> bytes;
};

HostBuffer hostString(const std::string& s) {
  // The buffer ends right at the copied terminating zero, so reading past it is an overrun.
  HostBuffer b(s.size() + 1);
  std::memcpy(b.bytes.get(), s.c_str(), s.size() + 1);
  return b;
}

// The size of the text buffer hosts give for each opcode that writes one.
size_t textBufferFor(int32_t opcode) {
  // Zero marks an opcode that writes no text; dispatch then passes a zeroed scratch area and
  // checks nothing.
  switch (opcode) {
    case vst::effGetParamName: return vst::kVstMaxParamStrLen;
    case vst::effGetParamLabel:
    case vst::effGetParamDisplay: return 64;  // what real hosts give
    case vst::effGetProgramName:
    case vst::effGetProgramNameIndexed: return vst::kVstMaxProgNameLen;
    case vst::effGetEffectName: return vst::kVstMaxEffectNameLen;
    case vst::effGetVendorString:
    case vst::effGetProductString: return vst::kVstMaxVendorStrLen;
    case vst::effGetErrorText: return 256;
    default: return 0;
  }
}

float sampleFrom(FuzzInput& in, double t) {
  // Selectors 0..199 give a smooth sine of amplitude 0.7. 200..229 give a signed byte over 64
  // (byte 0x80 gives -2.0, beyond full scale). 230..239 give silence, and the rest give anyFloat
  // with its NaNs and infinities.
  const uint8_t how = in.byte();
  if (how < 200) return static_cast<float>(0.7 * std::sin(t * 0.11));
  if (how < 230) return static_cast<float>(static_cast<int8_t>(in.byte())) / 64.0f;
  if (how < 240) return 0.0f;
  return in.anyFloat();
}

// Drives one fuzzed instance a_ and watches a bystander b_. Members are built in declaration
// order, so the input reference exists before either instance.
class Session {
 public:
  explicit Session(FuzzInput& in) : in_(in), a_(makeInstance()), b_(makeInstance()) {}

  void run() {
    const std::vector<float> bBefore = Invariants::snapshot(*b_);
    // Recorded before any step, it later decides whether b_'s settings must keep their own values
    // or match the shared set of that mode.
    const int bMode = b_->calibrationMode();
    // At most 64 steps are run, and no more once the input is used up.
    for (int step = 0; step < 64 && !in_.empty(); ++step) this->step();
    Invariants::checkParameters(*a_);
    Invariants::checkChunk(*a_);
    // Nothing reaches the other instance but the shared sets, and those
    // only through its own synchronisation.
    Invariants::require(Invariants::sameBits(bBefore, Invariants::snapshot(*b_)),
                        "one instance's session changed another");
    // Synchronisation comes only after the check above, so that check sees what a_ alone did to
    // b_.
    b_->rmsMeter()->syncSettings();
    b_->vuMeter()->syncSettings();
    b_->ppmMeter()->syncSettings();
    const std::vector<float> bSynced = Invariants::snapshot(*b_);
    for (int32_t i = 0; i < params::kRmsFirst; ++i)
      Invariants::require(bSynced[static_cast<size_t>(i)] == bBefore[static_cast<size_t>(i)],
                          "synchronisation changed a host parameter");
    for (int32_t i = params::kRmsFirst; i <= params::kPpmLast; ++i) {
      if (!MeterSettingsStore::hasSetting(i)) continue;
      // In Instance mode the settings stay as they were; in any other mode they must equal the set
      // stored for that mode.
      const float expect = bMode == MeterSettingsStore::kModeInstance
                               ? bBefore[static_cast<size_t>(i)]
                               : MeterSettingsStore::fetch(i, bMode);
      Invariants::require(b_->getParameter(i) == expect,
                          "synchronised setting differs from its set");
    }
    Invariants::checkParameters(*b_);
    // 129 samples is two pieces of 64 and one sample over, leaving a partial piece for the filter
    // unit.
    std::vector<float> tone(129);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(0.5 * std::sin(0.2 * static_cast<double>(i)));
    const FuzzHost::Answers& h = FuzzHost::answers();
    // Stereo output is checked only when the callback last reported both pin-1 sides connected.
    Invariants::processAndCheck(*b_, tone, tone, h.inputPin1Connected && h.outputPin1Connected);
    vst::AEffect* e = a_->getAeffect();
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    a_.release();  // effClose deleted it
  }

 private:
  vst::AEffect* fx() { return a_->getAeffect(); }

  void step() {
    // A twelve-way choice weighted by its case labels: dispatcher calls take two shares, audio
    // blocks three, and chunk round trips the last one.
    switch (in_.byte() % 12) {
      case 0:
      case 1: dispatch(); break;
      case 2: {
        const int32_t index = in_.anyIndex();
        const float v = in_.anyFloat();
        fx()->setParameter(fx(), index, v);
        break;
      }
      case 3: {
        const float v = fx()->getParameter(fx(), in_.anyIndex());
        Invariants::require(v >= 0.0f && v <= 1.0f, "getParameter outside 0..1");
        break;
      }
      case 4:
      case 5:
      case 6: audio(); break;
      case 7:
        // Roughly one draw in three switches the instance off; the rest switch it on again.
        fx()->dispatcher(fx(), vst::effMainsChanged, 0, in_.below(3) == 0 ? 0 : 1, nullptr, 0.0f);
        break;
      case 8: fx()->dispatcher(fx(), vst::effSetSampleRate, 0, 0, nullptr, sampleRate()); break;
      case 9: {
        FuzzHost::Answers& h = FuzzHost::answers();
        h.inputPin1Connected = in_.flag();
        h.outputPin1Connected = in_.flag();
        // These answers stay until changed again and shape every later pin and latency query,
        // including the final check on b_.
        h.outputLatency = in_.anyValue();
        break;
      }
      case 10: arrangement(); break;
      default: chunkRoundTrip(); break;
    }
  }

  float sampleRate() {
    static const float kRates[] = {44100.0f,  48000.0f, 96000.0f,  192000.0f, 22050.0f, 8000.0f,
                                   384000.0f, 0.0f,     -48000.0f, 19999.9f,  200000.1f};
    // Half the time this is a listed rate, including zero, negative and fractional ones. Otherwise
    // anyFloat is scaled, so 0.5 gives 200000 and NaN or infinity pass through.
    if (in_.flag()) return kRates[in_.below(sizeof kRates / sizeof kRates[0])];
    return in_.anyFloat() * 400000.0f;
  }

  void audio() {
    static const int32_t kSizes[] = {0, 1, 2, 3, 63, 64, 65, 127, 511, 512, 513, 1023, 2049};
    // The listed sizes sit around 64 and around the block size of 512 set in makeInstance;
    // otherwise any size up to 2999 is used.
    const int32_t n = in_.flag() ? kSizes[in_.below(sizeof kSizes / sizeof kSizes[0])]
                                 : static_cast<int32_t>(in_.below(3000));
    std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      // clock_ runs on across blocks so the sine keeps its phase; the right channel is half a step
      // later.
      l[static_cast<size_t>(i)] = sampleFrom(in_, clock_ + i);
      r[static_cast<size_t>(i)] = sampleFrom(in_, clock_ + i + 0.5);
    }
    clock_ += n;
    const FuzzHost::Answers& h = FuzzHost::answers();
    switch (in_.below(4)) {
      case 0:  // separate buffers, the usual case
        Invariants::processAndCheck(*a_, l, r, h.inputPin1Connected && h.outputPin1Connected);
        break;
      // This case is only run: nothing checks the samples, just that the call returns with in and
      // out sharing memory.
      case 1: {  // in place: the host hands the same buffers in and out
        float* io[2] = {l.data(), r.data()};
        fx()->processReplacing(fx(), io, io, n);
        break;
      }
      case 2: {  // a mono host: one buffer for both pins
        std::vector<float> out(l.size());
        float* ins[2] = {l.data(), l.data()};
        float* outs[2] = {out.data(), out.data()};
        fx()->processReplacing(fx(), ins, outs, n);
        // Non-finite input exempts the block from the check.
        if (Invariants::finite(l.data(), l.size()))
          Invariants::require(Invariants::finite(out.data(), out.size()), "mono block not finite");
        break;
      }
      default: {  // null right pins
        std::vector<float> out(l.size());
        // The right pins are null on both sides, and the result is not checked.
        float* ins[2] = {l.data(), nullptr};
        float* outs[2] = {out.data(), nullptr};
        fx()->processReplacing(fx(), ins, outs, n);
        break;
      }
    }
  }

  void arrangement() {
    vst::VstSpeakerArrangement inArr, outArr;
    std::memset(&inArr, 0, sizeof inArr);
    std::memset(&outArr, 0, sizeof outArr);
    // Channel counts are 0..3; a selector byte of 255 swaps the input count for any 32-bit value,
    // negative ones included.
    inArr.numChannels = static_cast<int32_t>(in_.below(4));
    outArr.numChannels = static_cast<int32_t>(in_.below(4));
    if (in_.byte() == 255) inArr.numChannels = static_cast<int32_t>(in_.u32());
    // Either pointer may be passed as null, each with one chance in eight.
    fx()->dispatcher(fx(), vst::effSetSpeakerArrangement, 0,
                     in_.below(8) == 0 ? 0 : reinterpret_cast<intptr_t>(&inArr),
                     in_.below(8) == 0 ? nullptr : &outArr, 0.0f);
  }

  void chunkRoundTrip() {
    void* data = nullptr;
    // The isPreset flag comes from the input; either way a chunk must be returned.
    const intptr_t n = fx()->dispatcher(fx(), vst::effGetChunk, in_.flag(), 0, &data, 0.0f);
    Invariants::require(n > 0 && data != nullptr, "no state chunk");
    // Changes go to a copy, never to the effect's own chunk memory.
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(data),
                              static_cast<const uint8_t*>(data) + n);
    // Sometimes damaged or cut the way a broken project file would be.
    if (in_.flag() && !copy.empty())
      copy[in_.below(static_cast<uint32_t>(copy.size()))] = in_.byte();
    // One time in four the size becomes any value up to 7 bytes past the old one, zero-padded: a
    // 596-byte chunk can become 0 to 603 bytes.
    if (in_.below(4) == 0) copy.resize(in_.below(static_cast<uint32_t>(copy.size()) + 8), 0);
    // An exact-size heap buffer means reading one byte past the stated size is caught; a zero size
    // still passes a one-byte buffer.
    HostBuffer buf(copy.size());
    if (!copy.empty()) std::memcpy(buf.bytes.get(), copy.data(), copy.size());
    fx()->dispatcher(fx(), vst::effSetChunk, in_.flag(), static_cast<intptr_t>(copy.size()),
                     buf.bytes.get(), 0.0f);
  }

  void dispatch() {
    // Opcodes are 0..79, or any 32-bit value when a byte reads 255. Index, value and opt are drawn
    // for every opcode, even those whose case ignores them.
    int32_t opcode = static_cast<int32_t>(in_.below(80));
    if (in_.byte() == 255) opcode = static_cast<int32_t>(in_.u32());
    const int32_t index = in_.anyIndex();
    intptr_t value = in_.anyValue();
    const float opt = in_.anyFloat();
    switch (opcode) {
      case vst::effClose:
        // The host may close and open a fresh instance at any time.
        fx()->dispatcher(fx(), vst::effClose, 0, 0, nullptr, 0.0f);
        // effClose deleted the object, so the pointer is released before a fresh instance takes
        // its place; b_ is untouched.
        a_.release();
        a_ = makeInstance();
        return;
      case vst::effSetProgramName:
      case vst::effCanDo:
      case vst::effString2Parameter: {
        // Host text of up to 63 bytes goes in a buffer that ends at its zero.
        HostBuffer s = hostString(in_.text(63));
        fx()->dispatcher(fx(), opcode, index, value, s.bytes.get(), opt);
        return;
      }
      case vst::effGetChunk:
      case vst::effSetChunk: chunkRoundTrip(); return;
      case vst::effGetInputProperties:
      case vst::effGetOutputProperties: {
        HostBuffer p(sizeof(vst::VstPinProperties));
        fx()->dispatcher(fx(), opcode, index, value, p.bytes.get(), opt);
        vst::VstPinProperties props;
        std::memcpy(&props, p.bytes.get(), sizeof props);
        // A label still holding the fill byte was never written; a written one must end within its
        // field.
        Invariants::require(
            props.label[0] == '\x5a' || Invariants::terminated(props.label, sizeof props.label),
            "pin label not terminated");
        return;
      }
      case vst::effGetParameterProperties: {
        // The buffer is zero-filled, so a call that writes nothing leaves a terminated label and
        // passes.
        HostBuffer p(sizeof(vst::VstParameterProperties), '\0');
        fx()->dispatcher(fx(), opcode, index, value, p.bytes.get(), opt);
        vst::VstParameterProperties props;
        std::memcpy(&props, p.bytes.get(), sizeof props);
        Invariants::require(Invariants::terminated(props.label, sizeof props.label),
                            "parameter properties label not terminated");
        return;
      }
      case vst::effSetSpeakerArrangement: arrangement(); return;
      case vst::effGetSpeakerArrangement: {
        vst::VstSpeakerArrangement* inArr = nullptr;
        vst::VstSpeakerArrangement* outArr = nullptr;
        fx()->dispatcher(fx(), opcode, index, reinterpret_cast<intptr_t>(&inArr), &outArr, opt);
        return;
      }
      case vst::effEditGetRect: {
        vst::ERect* rect = nullptr;
        fx()->dispatcher(fx(), opcode, index, value, &rect, opt);
        return;
      }
      case vst::effEditOpen:
      case vst::effProcessEvents:
        fx()->dispatcher(fx(), opcode, index, value, nullptr, opt);
        return;
      case vst::effSetSampleRate:
        // The rate comes from sampleRate() rather than from the opt drawn above.
        fx()->dispatcher(fx(), opcode, index, value, nullptr, sampleRate());
        return;
      default: break;
    }
    const size_t textSize = textBufferFor(opcode);
    // Other opcodes get a zeroed scratch area where a pointer is expected.
    HostBuffer buf(textSize > 0 ? textSize : 256, textSize > 0 ? '\x5a' : '\0');
    fx()->dispatcher(fx(), opcode, index, value, buf.bytes.get(), opt);
    // The check passes when the first byte still holds the fill; otherwise the text must end
    // within the buffer.
    if (textSize > 0)
      Invariants::require(
          buf.bytes[0] == '\x5a' || Invariants::terminated(buf.bytes.get(), textSize),
          "host text not terminated");
  }

  FuzzInput& in_;
  Effect a_;
  Effect b_;
  double clock_ = 0.0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHost::useTemporaryConfigHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // A throwaway instance does the reset and is destroyed at the brace, before the session builds
    // its two. Both then start from the same defaults and host answers.
    Effect scratch(new Templete(FuzzHost::callback));
    FuzzHost::resetProcessWide(*scratch);
  }
  FuzzInput in(data, size);
  Session session(in);
  session.run();
  return 0;
}
