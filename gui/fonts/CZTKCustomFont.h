#pragma once

#include "gui/toolkit/CFontDesc.h"

// The process-wide description of the embedded typeface at size 38. Its
// platform font is a ZTKCoreTextFont, so the name is never looked up.
class CZTKCustomFont : public CFontDesc {
 public:
  CZTKCustomFont();
  ~CZTKCustomFont() override;

  // Created when the library loads, forgotten when it unloads.
  static CZTKCustomFont* shared();
};
