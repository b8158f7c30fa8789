#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/CBaseObject.h"
#include "gui/toolkit/CPoint.h"

class IPlatformFont;

enum CTxtFace : int32_t {
  kNormalFace = 0,
  kBoldFace = 1 << 1,
  kItalicFace = 1 << 2,
};

// A font by name, em size in pixels and style. It may carry a platform font
// of its own; otherwise the back end finds a system font when first drawn.
class CFontDesc : public CBaseObject {
 public:
  CFontDesc(const char* name = "", CCoord size = 0, int32_t style = 0);
  CFontDesc(const CFontDesc& other);
  ~CFontDesc() override;
  CFontDesc& operator=(const CFontDesc&) = delete;

  const char* getName() const { return name_.c_str(); }
  CCoord getSize() const { return size_; }
  int32_t getStyle() const { return style_; }
  void setName(const char* name);
  void setSize(CCoord size);
  void setStyle(int32_t style);

  // Remembers `font`; it then stays however the description changes.
  void setPlatformFont(IPlatformFont* font);
  IPlatformFont* getPlatformFont();

  bool isTypeOf(const char* className) const override;

 private:
  void dropOwnFont();

  std::string name_;
  CCoord size_;
  int32_t style_;
  IPlatformFont* platformFont_ = nullptr;
  bool platformFontGiven_ = false;
};

using CFontRef = CFontDesc*;

extern CFontDesc* const kSystemFont;
extern CFontDesc* const kNormalFontVeryBig;
extern CFontDesc* const kNormalFontBig;
extern CFontDesc* const kNormalFont;
extern CFontDesc* const kNormalFontSmall;
extern CFontDesc* const kNormalFontSmaller;
extern CFontDesc* const kNormalFontVerySmall;
