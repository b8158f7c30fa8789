// Bitmaps drawn by the software draw context: the editor's face filtered to
// each scale between 1.25 and 3 against the same face copied pixel for pixel,
// per device pixel, as a ratio measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/RasterDrawContext.h"

namespace {

constexpr int32_t kWidth = 586;
constexpr int32_t kHeight = 261;

// The editor's size in artwork at 2x, opaque or translucent.
class Face : public IPlatformBitmap {
 public:
  explicit Face(bool opaque) : opaque_(opaque), pixels_(size_t(4) * kWidth * kHeight) {
    for (int32_t y = 0; y < 2 * kHeight; ++y)
      for (int32_t x = 0; x < 2 * kWidth; ++x) {
        const uint32_t a = opaque ? 255 : static_cast<uint32_t>(x + y) % 256;
        const uint32_t c = static_cast<uint32_t>(x * 3 + y) % (a + 1);
        pixels_[size_t(y) * 2 * kWidth + x] = a << 24 | c << 16 | c << 8 | c;
      }
  }
  int32_t getWidth() const override { return kWidth; }
  int32_t getHeight() const override { return kHeight; }
  bool pixelsFor(double, BitmapPixels* out) override {
    out->data = pixels_.data();
    out->width = 2 * kWidth;
    out->height = 2 * kHeight;
    out->stride = 2 * kWidth;
    out->fineness = 2;
    out->opaque = opaque_;
    return true;
  }

 private:
  bool opaque_;
  std::vector<uint32_t> pixels_;
};

// Nanoseconds per device pixel for the whole face at `scale`, the best of a
// few rounds.
double nsPerPixel(Face& face, double scale) {
  const auto w = static_cast<int32_t>(std::ceil(kWidth * scale));
  const auto h = static_cast<int32_t>(std::ceil(kHeight * scale));
  std::vector<uint32_t> canvas(size_t(w) * h, 0xff000000u);
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    RasterDrawContext context(canvas.data(), w, h, w);
    context.setScale(scale);
    context.drawBitmap(&face, CRect(0, 0, kWidth, kHeight), CPoint(0, 0), 1.0f);
    benchmark::DoNotOptimize(canvas.data());
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() /
                              (static_cast<double>(w) * h));
  }
  return best;
}

// Arguments: the scale in hundredths, and 1 for an opaque face.
void BM_FaceFiltered(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 100;
  Face face(state.range(1) != 0);
  double filtered = 0;
  double copied = 0;
  for (auto _ : state) {
    filtered = nsPerPixel(face, scale);
    copied = nsPerPixel(face, 2);
  }
  state.counters["ns_per_pixel"] = filtered;
  state.counters["times_copy"] = filtered / copied;
  // Every pixel of the editor at this scale, 60 times a second.
  state.counters["pct_core_full_60Hz"] =
      filtered * 1e-9 * std::ceil(kWidth * scale) * std::ceil(kHeight * scale) * 60 * 100;
}
BENCHMARK(BM_FaceFiltered)
    ->ArgsProduct({{125, 150, 175, 250, 300}, {1, 0}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
