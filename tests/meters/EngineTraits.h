// What the engine-generic tests need to know of each engine.
#pragma once

#include <cmath>
#include <cstdint>

#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

namespace metertest {

template <class Engine>
struct EngineTraits;

template <>
struct EngineTraits<VUmeter> {
  static constexpr int32_t kReference = params::kVuReference, kOverTag = params::kVuOverTag, kOverReference = params::kVuOverReference, kPrecise = params::kVuPrecise;
  static constexpr double kRest = -0.05;
  static double reading(const VUmeter& e, int c) { return e.needle(c); }
  static double hold(const VUmeter& e, int c) { return e.hold(c); }
  static double previous(const VUmeter& e, int c) { return e.previousNeedle(c); }
  static const Relaxed<double>* history(const VUmeter& e, int c) { return e.needleHistory(c); }
  static bool finite(const VUmeter& e, int c) {
    return std::isfinite(e.needle(c)) && std::isfinite(e.hold(c)) && e.needleBank(c).currentIndex() >= 0 &&
           e.needleBank(c).currentIndex() < NeedleBank::kSections;
  }
};

template <>
struct EngineTraits<PPMmeter> {
  static constexpr int32_t kReference = params::kPpmReference, kOverTag = params::kPpmOverTag, kOverReference = params::kPpmOverReference, kPrecise = params::kPpmPrecise;
  static constexpr double kRest = 0.0;
  static double reading(const PPMmeter& e, int c) { return e.level(c); }
  static double hold(const PPMmeter& e, int c) { return e.hold(c); }
  static double previous(const PPMmeter& e, int c) { return e.previousLevel(c); }
  static const Relaxed<double>* history(const PPMmeter& e, int c) { return e.levelHistory(c); }
  static bool finite(const PPMmeter& e, int c) { return std::isfinite(e.level(c)) && std::isfinite(e.hold(c)); }
};

template <>
struct EngineTraits<RMSMeter> {
  static constexpr int32_t kReference = params::kRmsReference, kOverTag = params::kRmsOverTag, kOverReference = params::kRmsOverReference, kPrecise = params::kRmsPrecise;
  static constexpr double kRest = 0.0;
  static double reading(const RMSMeter& e, int c) { return e.level(c); }
  static double hold(const RMSMeter& e, int c) { return e.hold(c); }
  static double previous(const RMSMeter& e, int c) { return e.previousLevel(c); }
  static const Relaxed<double>* history(const RMSMeter& e, int c) { return e.levelHistory(c); }
  static bool finite(const RMSMeter& e, int c) {
    return std::isfinite(e.level(c)) && std::isfinite(e.hold(c)) && std::isfinite(e.meanSquare(c));
  }
};

}  // namespace metertest
