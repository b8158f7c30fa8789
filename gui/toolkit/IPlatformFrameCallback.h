#pragma once

#include "gui/toolkit/CButtonState.h"
#include "gui/toolkit/CRect.h"

class CDrawContext;
struct VstKeyCode;

// What a platform window reports to the frame that owns it.
class IPlatformFrameCallback {
 public:
  virtual ~IPlatformFrameCallback() = default;
  virtual void platformDrawRect(CDrawContext* context, const CRect& rect) = 0;
  virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
  virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
  virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
  virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
  virtual bool platformOnWheel(const CPoint& where, float distance,
                               const CButtonState& buttons) = 0;
  virtual bool platformOnKeyDown(VstKeyCode& key) = 0;
  virtual bool platformOnKeyUp(VstKeyCode& key) = 0;
  // The system's scale for the window changed (it moved to another screen).
  virtual void platformSystemScaleChanged(double scale) {}
};
