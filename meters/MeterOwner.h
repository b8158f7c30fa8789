// What an engine needs of the effect that owns it: a way to push a
// parameter value back through the owner so that the owner's mirror, the
// engine and the editor all follow.
#pragma once

#include <cstdint>

class MeterOwner {
 public:
  virtual void setParameter(int32_t index, float value) = 0;

 protected:
  virtual ~MeterOwner() = default;
};
