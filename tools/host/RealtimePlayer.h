// Plays audio through an effect in real time on a thread of its own, as a
// host's audio thread would: one processReplacing per block, each block
// started at its deadline, the source looped for as long as it plays.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include "tools/host/AudioBuffer.h"
#include "tools/host/PluginInstance.h"

namespace vsthost {

// The CPU time of one thread, readable from any thread of the process. Made
// on the thread it measures.
class ThreadCpuClock {
 public:
  ThreadCpuClock() = default;  // measures nothing
  static ThreadCpuClock ofThisThread();
  ~ThreadCpuClock();
  ThreadCpuClock(ThreadCpuClock&& other) noexcept;
  ThreadCpuClock& operator=(ThreadCpuClock&& other) noexcept;
  ThreadCpuClock(const ThreadCpuClock&) = delete;
  ThreadCpuClock& operator=(const ThreadCpuClock&) = delete;

  // User and system time in seconds; negative when there is no thread or
  // the system cannot tell.
  double seconds() const;

 private:
  void* thread_ = nullptr;  // Windows: a thread handle of our own
  int clock_ = -1;          // elsewhere: the thread's CPU clock id
  bool valid_ = false;
};

class RealtimePlayer {
 public:
  // Input pin i reads channel i of `source`; a mono source feeds every pin.
  // The effect must be resumed, at `source`'s rate and `blockSize`.
  RealtimePlayer(PluginInstance& plugin, AudioBuffer source, int32_t blockSize);
  ~RealtimePlayer();  // stops
  RealtimePlayer(const RealtimePlayer&) = delete;
  RealtimePlayer& operator=(const RealtimePlayer&) = delete;

  // False when there is nothing to play or it already plays.
  bool start();
  void stop();
  bool playing() const { return thread_.joinable(); }
  // The audio thread's CPU time so far (see ThreadCpuClock); negative
  // before the first start.
  double cpuSeconds() const { return clock_.seconds(); }

  uint64_t blocks() const { return blocks_.load(std::memory_order_relaxed); }
  // Blocks whose deadline had passed by more than a block when they began:
  // the thread could not keep up and gave the lost time up.
  uint64_t lateBlocks() const { return late_.load(std::memory_order_relaxed); }

  // Copies `frames` frames of `source` from `position` on into `inputs`,
  // wrapping at its end; returns the position after them.
  static size_t fillLooped(const AudioBuffer& source, size_t position, size_t frames,
                           std::vector<std::vector<float>>& inputs);

 private:
  void run();

  PluginInstance& plugin_;
  AudioBuffer source_;
  int32_t blockSize_;
  std::thread thread_;
  ThreadCpuClock clock_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> blocks_{0};
  std::atomic<uint64_t> late_{0};
};

// CPU time this process has used, all threads, in seconds.
double processCpuSeconds();

// The host's threads wait with this between blocks and between idles. The
// C++ library's sleep under mingw waits on an event object, which under
// Wine is a request to the wine server each time; a plain Sleep is not.
void sleepUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace vsthost
