// What the engine-generic tests need to know of each engine.
#pragma once

#include <cmath>
#include <cstdint>

#include "EngineProbe.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

namespace metertest {

template <class Engine>
struct EngineTraits;

template <>
struct EngineTraits<VUmeter> {
  static constexpr int32_t kReference = params::kVuReference, kOverTag = params::kVuOverTag,
                           kOverReference = params::kVuOverReference, kPrecise = params::kVuPrecise;
  static constexpr double kRest = -0.05;
  static double reading(const VUmeter& e, int c) { return EngineProbe::needle(e, c); }
  static double hold(const VUmeter& e, int c) { return EngineProbe::hold(e, c); }
  static double previous(const VUmeter& e, int c) { return EngineProbe::previousNeedle(e, c); }
  static double meanSquare(const VUmeter&, int) { return 0.0; }  // none: a panel reads 0
  static bool finite(const VUmeter& e, int c) {
    const int section = EngineProbe::needleBank(e, c).currentIndex();
    return std::isfinite(reading(e, c)) && std::isfinite(hold(e, c)) && section >= 0 &&
           section < NeedleBank::kSections;
  }
};

template <>
struct EngineTraits<PPMmeter> {
  static constexpr int32_t kReference = params::kPpmReference, kOverTag = params::kPpmOverTag,
                           kOverReference = params::kPpmOverReference,
                           kPrecise = params::kPpmPrecise, kAttack = params::kPpmAttack,
                           kHoldTime = params::kPpmHoldTime, kMidSideType = params::kPpmMidSideType,
                           kReturn = params::kPpmReturn;
  static constexpr double kRest = 0.0;
  static double reading(const PPMmeter& e, int c) { return EngineProbe::level(e, c); }
  static double hold(const PPMmeter& e, int c) { return EngineProbe::hold(e, c); }
  static double previous(const PPMmeter& e, int c) { return EngineProbe::previousLevel(e, c); }
  static double meanSquare(const PPMmeter&, int) { return 0.0; }  // none: a panel reads 0
  static bool finite(const PPMmeter& e, int c) {
    return std::isfinite(reading(e, c)) && std::isfinite(hold(e, c));
  }
};

template <>
struct EngineTraits<RMSMeter> {
  static constexpr int32_t kReference = params::kRmsReference, kOverTag = params::kRmsOverTag,
                           kOverReference = params::kRmsOverReference,
                           kPrecise = params::kRmsPrecise, kAttack = params::kRmsAttack,
                           kHoldTime = params::kRmsHoldTime, kMidSideType = params::kRmsMidSideType,
                           kReturn = params::kRmsReturn;
  static constexpr double kRest = 0.0;
  static double reading(const RMSMeter& e, int c) { return EngineProbe::level(e, c); }
  static double hold(const RMSMeter& e, int c) { return EngineProbe::hold(e, c); }
  static double previous(const RMSMeter& e, int c) { return EngineProbe::previousLevel(e, c); }
  static double meanSquare(const RMSMeter& e, int c) { return EngineProbe::meanSquare(e, c); }
  static bool finite(const RMSMeter& e, int c) {
    return std::isfinite(reading(e, c)) && std::isfinite(hold(e, c)) &&
           std::isfinite(meanSquare(e, c));
  }
};

}  // namespace metertest
