/*
 * Holds the host-visible parameter table and the choice names shown for switch and three-way
 * parameters. Each kTable entry sits at the position of its parameter index, because every lookup
 * reads kTable[index] directly. choiceText picks a name list by index and bounds the choice by the
 * step kind the table gives that parameter.
 */
#include "core/ParameterTable.h"

namespace params {

const ParameterInfo kTable[kNamedCount] = {
    {"Process", 0.0f, Steps::kSwitch}, {"Trim", 0.5f, Steps::kFine},
    {"GSIcal", 0.5f, Steps::kThree},   {"Meter", 0.0f, Steps::kThree},
    {"LR/MS", 0.0f, Steps::kSwitch},   {"Hold", 0.0f, Steps::kThree},
    {"Strips", 1.0f, Steps::kSwitch},  {"ShowFlt", 0.0f, Steps::kSwitch},
    {"ProcFlt", 0.0f, Steps::kSwitch}, {"HPStat", 1.0f, Steps::kSwitch},
    {"HPSlope", 0.0f, Steps::kSwitch}, {"HPFreq", 0.0f, Steps::kFine},
    {"LPStat", 1.0f, Steps::kSwitch},  {"LPSlope", 0.0f, Steps::kSwitch},
    {"LPFreq", 1.0f, Steps::kFine},    {"ShowLbl", 0.0f, Steps::kSwitch},
    {"LagTime", 0.0f, Steps::kLag},
};

const char* choiceText(int32_t index, int choice) {
  static const char* const kOnOff[] = {"Off", "On"};
  static const char* const kModes[] = {"Global", "Session", "Instance"};
  static const char* const kTypes[] = {"VU", "RMS", "PPM"};
  static const char* const kLrMs[] = {"LR", "MS"};
  static const char* const kHolds[] = {"Off", "oo", "On"};
  static const char* const kShow[] = {"Hide", "Show"};
  static const char* const kInOut[] = {"Out", "In"};
  static const char* const kHighPassSlopes[] = {"12", "24"};
  static const char* const kLowPassSlopes[] = {"6", "18"};
  const char* const* texts = nullptr;
  switch (index) {
    case kProcess: texts = kOnOff; break;
    case kGSIcal: texts = kModes; break;
    case kMeter: texts = kTypes; break;
    case kLRMS: texts = kLrMs; break;
    case kHold: texts = kHolds; break;
    case kStrips:
    case kShowFlt:
    case kShowLbl: texts = kShow; break;
    case kProcFlt:
    case kHPStat:
    case kLPStat: texts = kInOut; break;
    case kHPSlope: texts = kHighPassSlopes; break;
    case kLPSlope: texts = kLowPassSlopes; break;
    default: return nullptr;
  }
  // Only three-way parameters accept a third choice. For example, Hold with choice 2 gives "On",
  // while HPSlope (a switch) with choice 2 gives null. Trim, the two frequencies and LagTime reach
  // the default case and get null, so their callers format a number instead.
  const int count = kTable[index].steps == Steps::kThree ? 3 : 2;
  return choice >= 0 && choice < count ? texts[choice] : nullptr;
}

}  // namespace params
