/*
 * Keeps an engine's parameter values and moves them between places by calibration mode: Instance
 * mode uses this object's own copy, and the other modes use MeterSettingsStore. Mode switches and
 * synchronisation never write the engine directly; they push values through the owner, which hands
 * them on. At load the Instance copy is still empty, so Instance mode reads Session values until
 * the copy is marked ready.
 */
#include "meters/MeterSettings.h"

#include "meters/MeterSettingsStore.h"
#include "meters/MeterTime.h"

MeterSettings::MeterSettings(MeterOwner* owner, int32_t first, int32_t last)
    : owner_(owner),
      first_(first),
      last_(last - first + 1 > kMaxParams ? first + kMaxParams - 1 : last) {}

float MeterSettings::value(int32_t index) const {
  return owns(index) ? values_[index - first_].load() : 0.0f;
}

void MeterSettings::setValue(int32_t index, float v) {
  if (owns(index)) values_[index - first_].store(v);
}

void MeterSettings::record(int32_t index, float v) {
  if (!owns(index)) return;
  const int mode = mode_.load();
  if (mode == MeterSettingsStore::kModeInstance) {
    instance_[index - first_].store(v);
  } else {
    MeterSettingsStore::store(index, v, mode);
  }
}

float MeterSettings::fetch(int32_t index, int mode) const {
  if (!owns(index)) return 0.0f;
  if (mode == MeterSettingsStore::kModeInstance) return instance_[index - first_].load();
  return MeterSettingsStore::fetch(index, mode);
}

void MeterSettings::beginInitialLoad() {
  const int mode = MeterSettingsStore::currentMode();
  // A mode outside 0 to 2 falls back to Session.
  mode_.store(mode >= 0 && mode <= 2 ? mode : MeterSettingsStore::kModeSession);
}

float MeterSettings::initialValue(int32_t index) const {
  const int mode = mode_.load();
  // The Instance copy holds nothing yet, so an Instance engine starts from Session values.
  return fetch(index,
               mode == MeterSettingsStore::kModeInstance ? MeterSettingsStore::kModeSession : mode);
}

void MeterSettings::finishInitialLoad() {
  if (mode_.load() == MeterSettingsStore::kModeInstance) instanceCopyReady_.store(true);
}

void MeterSettings::applyCalibrationMode(float v) {
  // For example, v = 1.0 gives int(1.0 × 2 + 0.5) = 2.
  const int mode = metertime::choice(v, 2);
  mode_.store(mode);
  if (mode != MeterSettingsStore::kModeInstance) {
    for (int32_t i = first_; i <= last_; ++i) push(i, fetch(i, mode));
    return;
  }
  // The first switch into Instance seeds the copy from Session. Later switches restore what the
  // copy holds.
  const int source = instanceCopyReady_.load() ? MeterSettingsStore::kModeInstance
                                               : MeterSettingsStore::kModeSession;
  for (int32_t i = first_; i <= last_; ++i) push(i, fetch(i, source));
  instanceCopyReady_.store(true);
}

void MeterSettings::syncSettings() {
  const int mode = mode_.load();
  // The Instance copy belongs to this object alone, so there is nothing shared to follow.
  if (mode == MeterSettingsStore::kModeInstance) return;
  for (int32_t i = first_; i <= last_; ++i) {
    const float shared = fetch(i, mode);
    // Only values that differ from the shared place are pushed, so an unchanged parameter causes
    // no push.
    if (static_cast<double>(value(i)) != static_cast<double>(shared)) push(i, shared);
  }
}

void MeterSettings::writeGlobalDefaults() const {
  for (int32_t i = first_; i <= last_; ++i) MeterSettingsStore::writeGlobalToRegistry(i);
}

void MeterSettings::push(int32_t index, float v) {
  // With no owner, pushes are dropped and values stay as they were.
  if (owner_ != nullptr) owner_->setParameter(index, v);
}
