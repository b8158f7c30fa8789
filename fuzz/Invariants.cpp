/*
 * Checks shared by the fuzz targets. Each check questions a Templete instance through its
 * host-facing AEffect calls about its parameters, texts, saved chunk or processed audio, and calls
 * fail with the rule's name when a value is off. Texts are asked into heap buffers sized like a
 * host's and filled with a nonzero byte, so a missing terminator or an overrun shows up. snapshot
 * and sameBits compare an instance's visible state bit for bit before and after an operation, and
 * processAndCheck runs one block and checks its output.
 */
#include "fuzz/Invariants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/ParameterRanges.h"
#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "meters/MeterEngine.h"

namespace {

// Any nonzero byte works as the fill: a text that writes no zero leaves only this byte behind, so
// terminated() then finds none within the buffer.
constexpr char kFill = '\x5a';
// The parameter-text buffer of real hosts (64 to 256 bytes).
constexpr size_t kHostTextBytes = 64;

// Texts go into heap buffers of exactly the host's size, so a byte written
// beyond them is caught by AddressSanitizer.
std::unique_ptr<char[]> hostText(size_t n) {
  std::unique_ptr<char[]> p(new char[n]);
  std::memset(p.get(), kFill, n);
  return p;
}

// Reads a float from a possibly unaligned chunk position by copying its four bytes, where a
// pointer cast could fault or break aliasing rules.
float chunkFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

bool inUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

void Invariants::fail(const char* what) {
  std::fprintf(stderr, "INVARIANT BROKEN: %s\n", what);
  std::abort();
}

bool Invariants::finite(const float* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// Only the first n bytes are searched, so a terminator that comes later still fails: with n = 9 an
// 8-character text passes and a 9-character one does not.
bool Invariants::terminated(const char* p, size_t n) { return std::memchr(p, '\0', n) != nullptr; }

void Invariants::checkParameters(Templete& effect) {
  vst::AEffect* e = effect.getAeffect();
  for (int32_t i = 0; i < params::kHostCount; ++i) {
    require(inUnitRange(e->getParameter(e, i)), "host parameter value outside 0..1");
    // Names must fit the interface's own limit; labels and displays get
    // what hosts really give, and our texts are never longer than 8.
    auto name = hostText(vst::kVstMaxParamStrLen);
    e->dispatcher(e, vst::effGetParamName, i, 0, name.get(), 0.0f);
    require(terminated(name.get(), vst::kVstMaxParamStrLen), "parameter name not terminated");
    for (int32_t op : {vst::effGetParamLabel, vst::effGetParamDisplay}) {
      auto text = hostText(kHostTextBytes);
      e->dispatcher(e, op, i, 0, text.get(), 0.0f);
      require(terminated(text.get(), 9), "parameter text longer than 8 characters");
    }
  }
  for (int32_t i = params::kRmsFirst; i <= params::kPpmLast; ++i) {
    if (!params::isEngineIndex(i)) continue;
    require(inUnitRange(effect.getParameter(i)), "engine setting outside 0..1");
    auto text = hostText(64);
    if (MeterEngine* engine = effect.engineOwning(i)) engine->getParameterDisplay(i, text.get());
    // An engine may leave the buffer untouched, which keeps the fill byte at index 0 and passes;
    // anything it does write must end within 64 bytes.
    require(text[0] == kFill || terminated(text.get(), 64), "engine display not terminated");
  }
  require(terminated(effect.stripLabel(), Templete::kLabelBytes), "strip label not terminated");
}

void Invariants::checkChunk(Templete& effect) {
  vst::AEffect* e = effect.getAeffect();
  void* data = nullptr;
  const intptr_t n = e->dispatcher(e, vst::effGetChunk, 0, 0, &data, 0.0f);
  require(n == Templete::kChunkBytes && data != nullptr, "state chunk of the wrong size");
  const uint8_t* c = static_cast<const uint8_t*>(data);
  // The first float must equal the marker value, and the label starts right after it at byte 4.
  require(chunkFloat(c) == 300.0f, "state chunk without its marker");
  require(terminated(reinterpret_cast<const char*>(c + 4), Templete::kLabelBytes),
          "label in the state chunk not terminated");
  // Host parameters 0..63, then the 27 engine settings.
  for (int at = 44; at < 44 + 4 * (64 + 27); at += 4)
    require(inUnitRange(chunkFloat(c + at)), "state chunk value outside 0..1");
}

std::vector<float> Invariants::snapshot(Templete& effect) {
  std::vector<float> s;
  for (int32_t i = 0; i <= params::kPpmLast; ++i) s.push_back(effect.getParameter(i));
  // Label bytes and program-name bytes are widened to floats one by one, so a single vector
  // compares the values and the texts together.
  for (int i = 0; i < Templete::kLabelBytes; ++i) s.push_back(effect.stripLabel()[i]);
  char name[vst::kVstMaxProgNameLen];
  std::memset(name, 0, sizeof name);
  effect.getProgramName(name);
  for (char ch : name) s.push_back(ch);
  return s;
}

bool Invariants::sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Compares raw bytes rather than using ==, so two NaNs with the same bits match while 0.0 and
  // -0.0 do not; the empty check keeps memcmp away from null data.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

void Invariants::processAndCheck(Templete& effect, const std::vector<float>& left,
                                 const std::vector<float>& right, bool pairsConnected) {
  const size_t n = left.size();
  // Inputs are copies so that any write into them can be seen, and outputs start at -7 so a sample
  // the effect leaves unwritten fails the pass-through check.
  std::vector<float> inL(left), inR(right), outL(n, -7.0f), outR(n, -7.0f);
  float* ins[2] = {inL.data(), inR.data()};
  float* outs[2] = {outL.data(), outR.data()};
  // Off as the effect reads the value: 0.49999997 rounds to on.
  const bool processOff = ranges::onOff(effect.getParameter(params::kProcess)) == 0;
  vst::AEffect* e = effect.getAeffect();
  e->processReplacing(e, ins, outs, static_cast<int32_t>(n));
  require(sameBits(inL, left) && sameBits(inR, right), "processReplacing wrote into its inputs");
  const bool finiteIn = finite(left.data(), n) && finite(right.data(), n);
  // Only finite input demands finite output; a NaN or infinity fed in is allowed to come out.
  if (finiteIn)
    require(finite(outL.data(), n) && finite(outR.data(), n), "finite input, non-finite output");
  if (processOff && pairsConnected && effect.inputPairInUse() && effect.outputPairInUse())
    require(sameBits(outL, left) && sameBits(outR, right),
            "Process off is not a bit-exact pass-through");
}
