// One display refresh of the visible meter panel: the idle tick (engine
// readings into the needle views) and the repaint of what changed, with
// both needles moving every frame. The "cpu_percent_60fps" counter is the
// share of one core that 60 refreshes a second take. The offscreen case
// draws into memory; the window case paints a real X11 child window (only
// with a DISPLAY, e.g. under Xvfb).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Templete.h"
#include "gui/editor/MyFrame.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/meters/CZTKPPMMeterFULLPANEL.h"
#include "gui/meters/CZTKRMSMeterFULLPANEL.h"
#include "gui/meters/CZTKVUMeterFULLPANEL.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/COffscreenContext.h"
#include "tools/host/EditorWindow.h"

namespace {

intptr_t VST_CALL benchHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

constexpr int kBlock = 512;
constexpr int kFramesPerCycle = 60;

// An effect whose meter readings fall during the last block, so that every
// fraction of the block gives the needles a new place.
std::unique_ptr<Templete> fallingEffect(int meter) {
  std::unique_ptr<Templete> t(new Templete(benchHost));
  t->dispatcher(vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  t->setParameter(params::kMeter, meter * 0.5f);
  t->setParameter(params::kHold, 1.0f);
  t->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
  std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
  double phase = 0;
  for (int b = 0; b < 60; ++b) {
    // Mid-scale on each meter (the VU reads 0 VU at a sine of about 0.18).
    const double amplitude = b < 59 ? (meter == 0 ? 0.1 : 0.4) : 0.0;
    for (int i = 0; i < kBlock; ++i) {
      l[i] = static_cast<float>(amplitude * std::sin(phase));
      r[i] = 0.8f * l[i];
      phase += 2 * 3.14159265358979323846 * 440.0 / 44100.0;
    }
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {ol.data(), orr.data()};
    t->processReplacing(ins, outs, kBlock);
  }
  return t;
}

std::unique_ptr<CZTKMeterFULLPANEL> makePanel(int meter, Templete* effect) {
  switch (meter) {
    case 0: return std::make_unique<CZTKVUMeterFULLPANEL>(nullptr, effect);
    case 1: return std::make_unique<CZTKRMSMeterFULLPANEL>(nullptr, effect);
    default: return std::make_unique<CZTKPPMMeterFULLPANEL>(nullptr, effect);
  }
}

void reportFrames(benchmark::State& state) {
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // CPU seconds per second at 60 frames a second, in percent.
  state.counters["cpu_percent_60fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0 * 1e-2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PanelFrameOffscreen(benchmark::State& state) {
  const int meter = static_cast<int>(state.range(0));
  auto effect = fallingEffect(meter);
  auto* frame = new CFrame(CRect(0, 0, 586, 195), nullptr);
  auto panel = makePanel(meter, effect.get());
  if (!panel->open(frame)) {
    state.SkipWithError("panel did not open");
    return;
  }
  panel->show();
  auto offscreen = COffscreenContext::create(586, 195);
  if (!offscreen) {
    state.SkipWithError("no offscreen context");
    return;
  }
  offscreen->beginDraw();
  frame->drawInvalid(offscreen->getDrawContext(), frame->getViewSize());
  offscreen->endDraw();
  int n = 0;
  int64_t repaints = 0;
  for (auto _ : state) {
    panel->idle(static_cast<double>(n++ % kFramesPerCycle) / kFramesPerCycle);
    frame->idle();
    repaints += frame->getInvalidRect().isEmpty() ? 0 : 1;
    offscreen->beginDraw();
    frame->drawInvalid(offscreen->getDrawContext(), frame->getInvalidRect());
    offscreen->endDraw();
  }
  reportFrames(state);
  // Every frame must have had something to repaint, or the needles stood still.
  state.counters["repainted_share"] =
      static_cast<double>(repaints) / static_cast<double>(state.iterations());
  panel->close();
  frame->forget();
}

void BM_PanelFrameX11Window(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY (run under Xvfb)");
    return;
  }
  const int meter = static_cast<int>(state.range(0));
  auto effect = fallingEffect(meter);
  vsthost::EditorWindow window;
  std::string error;
  if (!window.create(586, 195, "panel bench", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* frame = new MyFrame(CRect(0, 0, 586, 195), window.parentHandle(), nullptr);
  auto panel = makePanel(meter, effect.get());
  if (!frame->isOpen() || !panel->open(frame)) {
    state.SkipWithError("frame or panel did not open");
    frame->forget();
    return;
  }
  panel->show();
  for (int i = 0; i < 5; ++i) {
    window.pumpEvents();
    frame->idle();
  }
  int n = 0;
  for (auto _ : state) {
    panel->idle(static_cast<double>(n++ % kFramesPerCycle) / kFramesPerCycle);
    frame->idle();  // invalidates the dirty views and paints them into the window
  }
  reportFrames(state);
  panel->close();
  frame->close();
}

}  // namespace

// meter: 0 VU, 1 RMS, 2 PPM
BENCHMARK(BM_PanelFrameOffscreen)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelFrameX11Window)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
