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

}  // namespace params
