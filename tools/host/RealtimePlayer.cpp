#include "tools/host/RealtimePlayer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#endif

namespace vsthost {

RealtimePlayer::RealtimePlayer(PluginInstance& plugin, AudioBuffer source, int32_t blockSize)
    : plugin_(plugin), source_(std::move(source)), blockSize_(blockSize) {}

RealtimePlayer::~RealtimePlayer() { stop(); }

bool RealtimePlayer::start() {
  if (playing() || blockSize_ <= 0 || source_.frames() == 0 || source_.sampleRate <= 0.0 ||
      plugin_.effect() == nullptr)
    return false;
  stop_.store(false);
  // The clock is handed over before start returns: no reader races its making.
  std::promise<ThreadCpuClock> clock;
  std::future<ThreadCpuClock> made = clock.get_future();
  thread_ = std::thread([this, &clock] {
    clock.set_value(ThreadCpuClock::ofThisThread());
    run();
  });
  clock_ = made.get();
  return true;
}

void RealtimePlayer::stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  thread_.join();
}

size_t RealtimePlayer::fillLooped(const AudioBuffer& source, size_t position, size_t frames,
                                  std::vector<std::vector<float>>& inputs) {
  const size_t length = source.frames();
  if (length == 0) return 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::vector<float>* src = nullptr;
    if (i < source.channels.size())
      src = &source.channels[i];
    else if (source.channels.size() == 1)
      src = &source.channels[0];
    float* dst = inputs[i].data();
    size_t p = position;
    for (size_t k = 0; k < frames; ++k) {
      dst[k] = src != nullptr ? (*src)[p] : 0.0f;
      if (++p == length) p = 0;
    }
  }
  return (position + frames) % length;
}

void RealtimePlayer::run() {
  using Clock = std::chrono::steady_clock;
  vst::AEffect* e = plugin_.effect();
  const size_t ins = static_cast<size_t>(std::max(e->numInputs, 0));
  const size_t outs = static_cast<size_t>(std::max(e->numOutputs, 0));
  const size_t block = static_cast<size_t>(blockSize_);
  std::vector<std::vector<float>> inputs(ins, std::vector<float>(block, 0.0f));
  std::vector<std::vector<float>> outputs(outs, std::vector<float>(block, 0.0f));
  std::vector<float*> inPtrs(ins + 1, nullptr);
  std::vector<float*> outPtrs(outs + 1, nullptr);
  for (size_t i = 0; i < ins; ++i) inPtrs[i] = inputs[i].data();
  for (size_t o = 0; o < outs; ++o) outPtrs[o] = outputs[o].data();

  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(blockSize_) / source_.sampleRate));
  size_t position = 0;
  auto deadline = Clock::now();
  while (!stop_.load(std::memory_order_relaxed)) {
    position = fillLooped(source_, position, block, inputs);
    plugin_.processReplacing(inPtrs.data(), outPtrs.data(), blockSize_);
    blocks_.fetch_add(1, std::memory_order_relaxed);
    deadline += period;
    const auto now = Clock::now();
    // A device would have dropped out: start again from now rather than
    // rushing blocks through to catch up.
    if (now > deadline + period) {
      late_.fetch_add(1, std::memory_order_relaxed);
      deadline = now;
    }
    sleepUntil(deadline);
  }
}

#ifdef _WIN32
namespace {
// A span of CPU time as Windows counts it, in 100 ns units.
double fileTimeSeconds(const FILETIME& t) {
  return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) *
         1e-7;
}
}  // namespace
#endif

ThreadCpuClock ThreadCpuClock::ofThisThread() {
  ThreadCpuClock c;
#ifdef _WIN32
  HANDLE self = nullptr;
  c.valid_ = DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                             THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0) != 0;
  c.thread_ = self;
#else
  clockid_t id{};
  c.valid_ = pthread_getcpuclockid(pthread_self(), &id) == 0;
  c.clock_ = static_cast<int>(id);
#endif
  return c;
}

ThreadCpuClock::~ThreadCpuClock() {
#ifdef _WIN32
  if (valid_) CloseHandle(static_cast<HANDLE>(thread_));
#endif
}

ThreadCpuClock::ThreadCpuClock(ThreadCpuClock&& other) noexcept { *this = std::move(other); }

ThreadCpuClock& ThreadCpuClock::operator=(ThreadCpuClock&& other) noexcept {
  if (this != &other) {
#ifdef _WIN32
    if (valid_) CloseHandle(static_cast<HANDLE>(thread_));
#endif
    thread_ = other.thread_;
    clock_ = other.clock_;
    valid_ = other.valid_;
    other.valid_ = false;
  }
  return *this;
}

double ThreadCpuClock::seconds() const {
  if (!valid_) return -1.0;
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(static_cast<HANDLE>(thread_), &created, &exited, &kernel, &user)) return -1.0;
  return fileTimeSeconds(kernel) + fileTimeSeconds(user);
#else
  timespec t{};
  if (clock_gettime(static_cast<clockid_t>(clock_), &t) != 0) return -1.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

double processCpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  return fileTimeSeconds(kernel) + fileTimeSeconds(user);
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

void sleepUntil(std::chrono::steady_clock::time_point deadline) {
#ifdef _WIN32
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  // Whole milliseconds, rounded up: no wake-up before the deadline, and the
  // callers count their next deadline from this one, not from the wake-up.
  Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
#else
  std::this_thread::sleep_until(deadline);
#endif
}

}  // namespace vsthost
