// How large the editor is drawn: the user's choice, kept for every
// instance and session, else the host's hint, else the desktop's, else 1.
#pragma once

#include <cstdint>

namespace editorscale {

constexpr double kMin = 1;
constexpr double kMax = 3;
// What the user can choose, in percent; 0 is Auto.
constexpr int32_t kChoices[] = {0, 100, 125, 150, 175, 200, 250, 300};
constexpr const char* kValueName = "EditorScale";

// 0 where the source gives none. Out-of-range choices count as Auto;
// hints are held to kMin..kMax.
double resolve(int32_t userPercent, double hostHint, double systemScale);

// The stored choice (0 = Auto); a value that is no choice reads as Auto.
int32_t storedChoice();
bool storeChoice(int32_t percent);
bool isChoice(int32_t percent);

// Device pixels for `logical` pixels.
int deviceLength(int logical, double scale);

}  // namespace editorscale
