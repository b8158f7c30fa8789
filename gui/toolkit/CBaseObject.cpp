#include "gui/toolkit/CBaseObject.h"

#include <cstring>

bool CBaseObject::isTypeOf(const char* className) const {
  return className != nullptr && std::strcmp(className, "CBaseObject") == 0;
}
