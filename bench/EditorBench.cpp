// The editor's share of the user-interface thread: the idle tick that
// animates the visible meter (with the label strip idle), and what a host
// calling idle at 100 Hz costs against 30 Hz. Needs an X server: one of its
// own is started when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "core/Templete.h"
#include "gui/editor/TemepleteEditor.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/cairo/X11Frame.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/editor/TestParentWindow.h"

namespace {

intptr_t VST_CALL host(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A programme-like signal: a tone whose level swings, so needles move. By
// default between 0.05 and 0.55; given a middle amplitude, 6 dB either side
// of it.
class Signal {
 public:
  explicit Signal(int frames, double middle = 0) : left_(frames), right_(frames), middle_(middle) {}
  float** next() {
    for (size_t i = 0; i < left_.size(); ++i, ++n_) {
      const double swing = std::sin(n_ * 2.0 * M_PI * 0.7 / 44100.0);
      const double level =
          middle_ > 0 ? middle_ * std::pow(10.0, 6.0 * swing / 20.0) : 0.3 + 0.25 * swing;
      left_[i] = static_cast<float>(level * std::sin(n_ * 2.0 * M_PI * 440.0 / 44100.0));
      right_[i] = left_[i] * 0.8f;
    }
    buffers_[0] = left_.data();
    buffers_[1] = right_.data();
    return buffers_;
  }

 private:
  std::vector<float> left_, right_;
  float* buffers_[2] = {};
  double middle_;
  long n_ = 0;
};

// The host's scale factor, as hosts pass it before opening the editor.
void hintScale(Templete* effect, double scale) {
  effect->dispatcher(vst::effVendorSpecific, 0x50726553, 0x41654373, nullptr,
                     static_cast<float>(scale));
}

int scaled(int pixels, double scale) { return static_cast<int>(std::lround(pixels * scale)); }

struct OpenEditor {
  explicit OpenEditor(double scale = 1) {
    if (std::getenv("DISPLAY") == nullptr) TestDisplay::start();
    effect = std::make_unique<Templete>(host);
    editor = new TemepleteEditor(effect.get(), effect.get());
    effect->setEditor(editor);
    hintScale(effect.get(), scale);
    effect->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    effect->setParameter(0, 1.0f);   // Process
    effect->setParameter(15, 1.0f);  // label strip expanded, idling
    parent = std::make_unique<TestParentWindow>(scaled(586, scale), scaled(261, scale));
    ok = parent->isValid() &&
         effect->dispatcher(vst::effEditOpen, 0, 0, parent->handle(), 0.0f) == 1;
  }
  ~OpenEditor() {
    if (ok) effect->dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
    effect.reset();
  }
  void idle() { effect->dispatcher(vst::effEditIdle, 0, 0, nullptr, 0.0f); }

  std::unique_ptr<Templete> effect;
  TemepleteEditor* editor = nullptr;  // the effect's
  std::unique_ptr<TestParentWindow> parent;
  bool ok = false;
};

// One animation frame: a block arrives, the host idles the editor, drawn
// at 100 % or 200 %.
void BM_EditorIdleFrame(benchmark::State& state) {
  OpenEditor e(static_cast<double>(state.range(1)) / 100.0);
  if (!e.ok) {
    state.SkipWithError("no display for the editor");
    return;
  }
  e.effect->setParameter(3, static_cast<float>(state.range(0)) * 0.5f);
  Signal signal(512);
  for (int i = 0; i < 30; ++i) {
    float** b = signal.next();
    e.effect->processReplacing(b, b, 512);
    e.idle();
  }
  double spent = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    float** b = signal.next();
    e.effect->processReplacing(b, b, 512);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    e.idle();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double frame = spent / static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame * 1e6;
  state.counters["core_share_at_60fps_pct"] = frame * 60.0 * 100.0;
}
BENCHMARK(BM_EditorIdleFrame)
    ->ArgNames({"meter", "scale_pct"})
    ->ArgsProduct({{0, 1, 2}, {100, 200}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// One frame as the editor makes it while audio plays, at 60 frames a second:
// a 60th of a second of programme moves both needles, the host idles the
// editor, and the frame paints only what became invalid into its buffer and
// window. The user-interface thread's CPU time is the cost; the wall time
// is how long the idle keeps the host's thread, which no longer waits for
// the X server to take the pixels. Frames come as far apart as a host's at
// 60 Hz would, long enough for the server to have read the last paint: that
// wait is not timed. At a scale above 1 an editor at 1 runs in turn with it,
// so the ratio is measured under the same load.
class NeedleFrames {
 public:
  // Around the middle of each meter's scale (the VU reads 0 VU at a sine of about 0.18).
  NeedleFrames(int meter, double scale)
      : editor_(scale), signal_(44100 / 60, meter == 0 ? 0.12 : 0.3) {
    if (!editor_.ok) return;
    editor_.effect->setParameter(3, static_cast<float>(meter) * 0.5f);
    for (int i = 0; i < 30; ++i) next();
    if (CFrame* frame = editor_.editor->getFrame())
      x11_ = dynamic_cast<X11Frame*>(frame->getPlatformFrame());
  }
  bool ok() const { return editor_.ok && x11_ != nullptr; }

  // One frame: returns whether it painted anything.
  bool next() {
    float** b = signal_.next();
    editor_.effect->processReplacing(b, b, 44100 / 60);
    if (x11_ != nullptr && x11_->isPutOutstanding()) XSync(x11_->getDisplay(), False);
    const uint64_t before = x11_ != nullptr ? x11_->paintCount() : 0;
    const double cpu0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = std::chrono::steady_clock::now();
    editor_.idle();
    wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu_ += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    ++frames_;
    const bool painted = x11_ != nullptr && x11_->paintCount() != before;
    painted_ += painted ? 1 : 0;
    return painted;
  }
  void reset() { wall_ = cpu_ = 0, frames_ = painted_ = 0; }
  double cpuPerFrame() const { return frames_ > 0 ? cpu_ / frames_ : 0; }
  double wallPerFrame() const { return frames_ > 0 ? wall_ / frames_ : 0; }
  double paintedShare() const { return frames_ > 0 ? static_cast<double>(painted_) / frames_ : 0; }

 private:
  OpenEditor editor_;
  Signal signal_;
  X11Frame* x11_ = nullptr;
  double wall_ = 0, cpu_ = 0;
  long frames_ = 0, painted_ = 0;
};

void BM_EditorNeedleFrame(benchmark::State& state) {
  const int meter = static_cast<int>(state.range(0));
  const double scale = static_cast<double>(state.range(1)) / 100.0;
  NeedleFrames frames(meter, scale);
  std::unique_ptr<NeedleFrames> reference;
  if (scale != 1.0) reference = std::make_unique<NeedleFrames>(meter, 1.0);
  if (!frames.ok() || (reference != nullptr && !reference->ok())) {
    state.SkipWithError("no X11 editor");
    return;
  }
  frames.reset();
  if (reference != nullptr) reference->reset();
  for (auto _ : state) {
    frames.next();
    if (reference != nullptr) {
      state.PauseTiming();
      reference->next();
      state.ResumeTiming();
    }
  }
  constexpr double kPeriod = 1.0 / 60.0;
  state.counters["ui_cpu_us"] = frames.cpuPerFrame() * 1e6;
  state.counters["ui_cpu_pct_of_60fps"] = 100.0 * frames.cpuPerFrame() / kPeriod;
  state.counters["wall_pct_of_60fps"] = 100.0 * frames.wallPerFrame() / kPeriod;
  // Every frame should paint, or the needles stood still and it measured nothing.
  state.counters["painted_share"] = frames.paintedShare();
  if (reference != nullptr) {
    state.counters["cpu_vs_100pct"] = frames.cpuPerFrame() / reference->cpuPerFrame();
    state.counters["wall_vs_100pct"] = frames.wallPerFrame() / reference->wallPerFrame();
  }
}
BENCHMARK(BM_EditorNeedleFrame)
    ->ArgNames({"meter", "scale_pct"})
    ->ArgsProduct({{0, 1, 2}, {100, 150, 200}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What a user waits for when the host opens the window, and what the host
// waits for when it closes it.
void BM_EditorOpenClose(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) TestDisplay::start();
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  auto effect = std::make_unique<Templete>(host);
  effect->setEditor(new TemepleteEditor(effect.get(), effect.get()));
  hintScale(effect.get(), scale);
  TestParentWindow parent(scaled(586, scale), scaled(195, scale));
  for (auto _ : state) {
    if (effect->dispatcher(vst::effEditOpen, 0, 0, parent.handle(), 0.0f) != 1) {
      state.SkipWithError("the editor did not open");
      break;
    }
    effect->dispatcher(vst::effEditIdle, 0, 0, nullptr, 0.0f);
    effect->dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
  }
}
BENCHMARK(BM_EditorOpenClose)
    ->ArgName("scale_pct")
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One second as a host runs it: the audio thread delivers 512-frame blocks
// in real time while the host idles the editor `rate` times a second.
// Reports the CPU time of that second as a share of one core.
void BM_HostIdleRate(benchmark::State& state) {
  OpenEditor e;
  if (!e.ok) {
    state.SkipWithError("no display for the editor");
    return;
  }
  const int rate = static_cast<int>(state.range(0));
  double cpu = 0.0;
  double uiCpu = 0.0;
  long idles = 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      Signal signal(512);
      auto next = std::chrono::steady_clock::now();
      while (!stop.load()) {
        float** b = signal.next();
        e.effect->processReplacing(b, b, 512);
        next += std::chrono::microseconds(512 * 1000000 / 44100);
        std::this_thread::sleep_until(next);
      }
    });
    const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double ui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (int i = 0; i < rate; ++i) {
      e.idle();
      ++idles;
      next += std::chrono::microseconds(1000000 / rate);
      std::this_thread::sleep_until(next);
    }
    cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    uiCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - ui0;
    stop = true;
    audio.join();
  }
  const double seconds = static_cast<double>(state.iterations());
  // The process (audio thread included) and the user-interface thread alone.
  state.counters["core_share_pct"] = 100.0 * cpu / seconds;
  state.counters["ui_core_share_pct"] = 100.0 * uiCpu / seconds;
  state.counters["ui_us_per_idle"] = 1e6 * uiCpu / static_cast<double>(idles);
}
BENCHMARK(BM_HostIdleRate)
    ->ArgName("hz")
    ->Arg(30)
    ->Arg(60)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
