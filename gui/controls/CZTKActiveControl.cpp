#include "gui/controls/CZTKActiveControl.h"

void CZTKActiveControl::setActive(int active) { active_ = active; }
