#include "meters/OverLagHistory.h"

#include <cmath>

#include "base/ParameterRanges.h"
#include "meters/MeterTime.h"

OverLagHistory::OverLagHistory(int readoutArrays)
    : readoutArrays_(readoutArrays), arrays_(new Relaxed<double>[(readoutArrays + 2) * kEntries]) {}

void OverLagHistory::setLag(float v) {
  lagValue_.store(v);
  lagMs_.store(ranges::lagMs(v));
}

void OverLagHistory::setOverTag(float v) {
  overTagValue_.store(v);
  overTag_.store(metertime::choice(v, 9) + 1);
}

void OverLagHistory::resetForSampleRate(float rate) {
  // Samples per millisecond through the float 0.001 on purpose: the tick keeps
  // the length it has always had at every rate.
  const int perTick = static_cast<int>(metertime::usableRate(rate) * 0.001f);
  samplesPerTick_.store(perTick > 0 ? perTick : 1);
  tick_ = 0;
  historyWrite_.store(0);
  historyRead_.store(0);
  const int n = (readoutArrays_ + 2) * kEntries;
  for (int i = 0; i < n; ++i) arrays_[i].store(0.0);
  clearOverRuns();
}

void OverLagHistory::clearOverRuns() {
  overRun_[0].store(-1.0);
  overRun_[1].store(-1.0);
}

void OverLagHistory::resetOvers() {
  for (int c = 0; c < 2; ++c) {
    overLatched_[c].store(false);
    holdMax_[c].store(-1.0);
  }
}

double OverLagHistory::readValue(double fraction, double current, double previous,
                                 const Relaxed<double>* history) {
  const int lag = lagMs_.load();
  if (lag <= 0) {
    if (current > previous) return current;
    return (1.0 - fraction) * previous + fraction * current;
  }
  int read = historyWrite_.load() - (lag < kMaxLagMs ? lag : kMaxLagMs);
  if (read < 0) read += kEntries;
  historyRead_.store(read);
  return history != nullptr ? history[read].load() : 0.0;
}

double OverLagHistory::queryOver(int channel) {
  if (channel != 0 && channel != 1) return -1.0;
  if (lagMs_.load() <= 0) {
    if (overRun_[channel].load() >= overTag_.load()) {
      overRun_[channel].store(0.0);
      overLatched_[channel].store(true);
      return 1.0;
    }
  } else if (ledHistory(channel)[historyRead_.load()].load() > 0.0) {
    overLatched_[channel].store(true);
    return 1.0;
  }
  return overLatched_[channel].load() ? 0.0 : -1.0;
}

double OverLagHistory::showHold(double h, bool infinite, int channel) {
  const int c = channel & 1;
  if (!infinite) return h;
  if (h > holdMax_[c].load()) {
    holdMax_[c].store(h);
    return h;
  }
  return holdMax_[c].load();
}

const Relaxed<double>* OverLagHistory::history(int array) const {
  if (array < 0 || array >= readoutArrays_ + 2) return nullptr;
  return arrays_.get() + array * kEntries;
}

OverLagHistory::Block OverLagHistory::begin() {
  Block b;
  for (int c = 0; c < 2; ++c) {
    b.start[c] = overRun_[c].load();
    b.run[c] = b.start[c];
    b.fresh[c] = 0.0;
    b.led[c] = overLed_[c];
  }
  b.tag = overTag_.load();
  b.tick = tick_;
  b.samplesPerTick = samplesPerTick_.load();
  b.write = historyWrite_.load();
  b.lagOn = lagMs_.load() > 0;
  b.arrays = arrays_.get();
  b.readoutArrays = readoutArrays_;
  return b;
}

void OverLagHistory::end(const Block& block) {
  for (int c = 0; c < 2; ++c) {
    overLed_[c] = block.led[c];
    // A block that counted nothing leaves the run as it found it, or as the
    // editor set it meanwhile: no locked exchange on the usual block.
    if (block.run[c] == block.start[c] && block.fresh[c] == 0.0) continue;
    double expected = block.start[c];
    // The editor consumed the run while the block ran: keep what counted
    // after that instead of reporting the same over twice.
    if (!overRun_[c].compareExchange(expected, block.run[c])) overRun_[c].store(block.fresh[c]);
  }
  tick_ = block.tick;
  historyWrite_.store(block.write);
}
