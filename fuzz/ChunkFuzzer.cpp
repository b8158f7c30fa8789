// Any bytes, of any length, handed to an instance as its saved state; then
// everything a host does next: save again, play a block, show every value.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ParameterTable.h"
#include "core/Templete.h"
#include "fuzz/FuzzHost.h"
#include "fuzz/Invariants.h"
#include "meters/MeterSettingsStore.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

namespace {

std::unique_ptr<Templete> makeInstance() {
  std::unique_ptr<Templete> t(new Templete(FuzzHost::callback));
  vst::AEffect* e = t->getAeffect();
  e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
  e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  return t;
}

std::vector<float> sine(size_t n, double phase) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i)
    v[i] = static_cast<float>(0.9 * std::sin(phase + 0.0654 * static_cast<double>(i)));
  return v;
}

void playAndCheck(Templete& t) {
  // Odd sizes on purpose: the filter unit works in pieces of 64.
  for (size_t n : {size_t{480}, size_t{37}, size_t{1}}) {
    Invariants::processAndCheck(t, sine(n, 0.0), sine(n, 1.0), true);
  }
}

void sendChunk(Templete& t, const uint8_t* data, size_t size) {
  // An exact-size copy: reading one byte too many is an error.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(copy.get(), data, size);
  vst::AEffect* e = t.getAeffect();
  e->dispatcher(e, vst::effSetChunk, 0, static_cast<intptr_t>(size), copy.get(), 0.0f);
}

std::vector<uint8_t> savedChunk(Templete& t) {
  vst::AEffect* e = t.getAeffect();
  void* data = nullptr;
  const intptr_t n = e->dispatcher(e, vst::effGetChunk, 0, 0, &data, 0.0f);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return n > 0 && p != nullptr ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

// Equal state: the same bytes, except that the RMS times may move
// onto their own steps of 1/80 when the shared sets store them quantised.
bool sameState(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t at = 0; at + 4 <= a.size(); at += 4) {
    if (std::memcmp(&a[at], &b[at], 4) == 0) continue;
    const bool rmsTime = at >= 304 && at < 320;
    float x, y;
    std::memcpy(&x, &a[at], 4);
    std::memcpy(&y, &b[at], 4);
    if (!rmsTime || static_cast<int>(x * 80.0f) != static_cast<int>(y * 80.0f)) return false;
  }
  return true;
}

void syncAll(Templete& t) {
  t.rmsMeter()->syncSettings();
  t.vuMeter()->syncSettings();
  t.ppmMeter()->syncSettings();
}

int engineMode(Templete& t) { return t.vuMeter() != nullptr ? t.vuMeter()->calibrationMode() : -1; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHost::useTemporaryConfigHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first instance puts the process-wide choices back before the
  // second is built, so every run starts from a fresh library's state.
  std::unique_ptr<Templete> a = makeInstance();
  FuzzHost::resetProcessWide(*a);
  std::unique_ptr<Templete> b = makeInstance();
  // Building an instance may store quantised values; one synchronisation
  // brings it in line with the sets, as an open editor would.
  syncAll(*b);
  const std::vector<float> aBefore = Invariants::snapshot(*a);
  const std::vector<float> bBefore = Invariants::snapshot(*b);

  sendChunk(*a, data, size);
  if (size < static_cast<size_t>(Templete::kChunkBytes))
    Invariants::require(Invariants::sameBits(aBefore, Invariants::snapshot(*a)),
                        "a short chunk changed the instance");

  Invariants::checkParameters(*a);
  Invariants::checkChunk(*a);
  playAndCheck(*a);

  // A saved state restores itself exactly.
  const std::vector<uint8_t> saved = savedChunk(*a);
  sendChunk(*a, saved.data(), saved.size());
  Invariants::require(sameState(savedChunk(*a), saved), "a saved state does not restore itself");

  // The instance beside it keeps its own values; only the shared Session
  // set may reach it, and only through its own synchronisation.
  Invariants::require(Invariants::sameBits(bBefore, Invariants::snapshot(*b)),
                      "loading one instance changed another");
  syncAll(*b);
  const std::vector<float> bSynced = Invariants::snapshot(*b);
  if (engineMode(*a) == MeterSettingsStore::kModeSession) {
    for (int32_t i = params::kRmsFirst; i <= params::kPpmLast; ++i) {
      if (!MeterSettingsStore::hasSetting(i)) continue;
      Invariants::require(
          b->getParameter(i) == MeterSettingsStore::fetch(i, MeterSettingsStore::kModeSession),
          "a Session instance does not follow the Session set");
    }
    for (int32_t i = 0; i < params::kRmsFirst; ++i)
      Invariants::require(bSynced[static_cast<size_t>(i)] == bBefore[static_cast<size_t>(i)] ||
                              (std::isnan(bSynced[static_cast<size_t>(i)]) &&
                               std::isnan(bBefore[static_cast<size_t>(i)])),
                          "synchronisation changed a host parameter");
  } else {
    Invariants::require(Invariants::sameBits(bBefore, bSynced),
                        "an instance outside Session mode changed the Session set");
  }
  Invariants::checkParameters(*b);
  playAndCheck(*b);
  return 0;
}
