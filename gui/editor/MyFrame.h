#pragma once

#include <functional>

#include "gui/toolkit/CFrame.h"

// The editor's frame: a click anywhere first gives the keyboard focus to
// the editor's own window, so that keys typed afterwards reach the plug-in.
class MyFrame : public CFrame {
 public:
  // Opens the native window in `parent` right away.
  MyFrame(const CRect& size, void* parent, VSTGUIEditorInterface* editor, double scale = 1);

  CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
  // Called with the point of a right press that no view took: the editor's
  // own menu opens there.
  void setBackgroundMenu(std::function<void(const CPoint&)> open) {
    backgroundMenu_ = std::move(open);
  }
  void platformSystemScaleChanged(double scale) override {
    if (systemScaleChanged_) systemScaleChanged_(scale);
  }
  void setSystemScaleChanged(std::function<void(double)> changed) {
    systemScaleChanged_ = std::move(changed);
  }

 private:
  int takeFocusOnClick_ = 1;
  std::function<void(const CPoint&)> backgroundMenu_;
  std::function<void(double)> systemScaleChanged_;
};
