/*
 * Carries out what every meter engine shares: readouts starting at rest, the settings load in
 * start(), the pass-through copy, suspend, and the panel's reads. Readouts and their block-start
 * copies sit in Relaxed slots indexed by Readout and channel, and readValue combines both with the
 * history arrays, two per readout.
 */
#include "meters/MeterEngineBase.h"

#include <cstring>

#include "meters/MeterTime.h"

// The readout count is half the history arrays: 4 gives level and hold, 6 adds the mean square.
MeterEngineBase::MeterEngineBase(MeterOwner* owner, int32_t first, int32_t last, int historyArrays,
                                 double rest)
    : readouts_(historyArrays / 2),
      rest_(rest),
      settings_(owner, first, last),
      history_(historyArrays) {
  // All three rows start at rest, including one an engine never uses.
  for (int r = 0; r < kReadouts; ++r) {
    for (int c = 0; c < 2; ++c) {
      readout_[r][c].store(rest);
      previous_[r][c].store(rest);
    }
  }
}

void MeterEngineBase::start() {
  settings_.beginInitialLoad();
  for (int32_t i = settings_.first(); i <= settings_.last(); ++i)
    setParameter(i, settings_.initialValue(i));
  settings_.finishInitialLoad();
  // Runs after the loaded settings are in place, so the reset works from them.
  resetForSampleRate();
}

void MeterEngineBase::copy(float** channels, float** copies, int32_t frames) {
  if (channels == nullptr || copies == nullptr || frames <= 0) return;
  for (int c = 0; c < 2; ++c) {
    // A copy that is its channel's own buffer is skipped; memcpy onto itself is not allowed.
    if (channels[c] != nullptr && copies[c] != nullptr && copies[c] != channels[c])
      std::memcpy(copies[c], channels[c], static_cast<size_t>(frames) * sizeof(float));
  }
}

void MeterEngineBase::measureStereoCopying(float** channels, float** copies, int32_t frames) {
  copy(channels, copies, frames);
  measureStereo(channels, frames);
}

// A value picks among three modes, for example 0.5 gives int(0.5 × 2 + 0.5) = 1.
void MeterEngineBase::setHold(float v) { holdMode_.store(metertime::choice(v, 2)); }

void MeterEngineBase::suspend() {
  history_.clearOverRuns();
  clearReadouts();
}

void MeterEngineBase::clearReadouts() {
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < readouts_; ++r) {
      readout_[r][c].store(rest_);
      previous_[r][c].store(rest_);
    }
  }
}

double MeterEngineBase::readValue(double fraction, Readout what, int channel) {
  // Only the low bit counts, so channel 2 reads channel 0 and 3 reads 1.
  const int c = channel & 1;
  // Anything but the hold or the mean square reads the level.
  const int r = what == kHold || what == kMeanSquare ? what : kLevel;
  if (r >= readouts_) return 0.0;
  // The history array is readout times two plus channel: the right hold reads array 3.
  return history_.readValue(fraction, readout_[r][c].load(), previous_[r][c].load(),
                            history_.history(r * 2 + c));
}

double MeterEngineBase::readShownHold(double fraction, int channel) {
  const double h = readValue(fraction, kHold, channel);
  return history_.showHold(h, holdMode_.load() == 1, channel);
}
