/*
 * Resolves the editor's scale from three sources in order: the user's stored percentage, the
 * host's hint, then the desktop's scale. It also reads and writes that percentage in the settings
 * store, and converts logical lengths to device pixels.
 */
#include "gui/editor/EditorScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/Registry.h"

namespace editorscale {

bool isChoice(int32_t percent) {
  return std::find(std::begin(kChoices), std::end(kChoices), percent) != std::end(kChoices);
}

double resolve(int32_t userPercent, double hostHint, double systemScale) {
  // Example: 125 gives 1.25. A user choice is used unclamped, but every choice lies from 1 to 3.
  if (userPercent != 0 && isChoice(userPercent)) return userPercent / 100.0;
  for (const double hint : {hostHint, systemScale})
    if (std::isfinite(hint) && hint > 0) return std::clamp(hint, kMin, kMax);
  // Hints are tried in turn, and the first that is finite and positive wins. Example: 0.8 is
  // raised to 1, 3.5 is cut to 3, and NaN or 0 is skipped. When none qualifies, the result is 1.
  return 1;
}

int32_t storedChoice() {
  uint32_t value = 0;
  uint32_t type = 0;
  uint32_t size = 0;
  // A missing value, or one of the wrong type or size, reads as Auto.
  if (!registry::readValue(registry::kSettingsKey, kValueName, &value, sizeof value, &type,
                           &size) ||
      type != registry::kDword || size != sizeof value)
    return 0;
  const auto percent = static_cast<int32_t>(value);
  return isChoice(percent) ? percent : 0;
}

bool storeChoice(int32_t percent) {
  // Rejected before writing, so the store only ever holds a listed choice. Storing 0 sets Auto.
  if (!isChoice(percent)) return false;
  const auto value = static_cast<uint32_t>(percent);
  return registry::writeValue(registry::kSettingsKey, kValueName, registry::kDword, &value,
                              sizeof value);
}

int deviceLength(int logical, double scale) {
  // Rounds to the nearest pixel. Example: 401 px at 1.25 is 501.25, which gives 501.
  return static_cast<int>(std::lround(logical * scale));
}

}  // namespace editorscale
