// TEMPORARY: stands in for the editor preset layer until that layer is in
// the tree; the editor then derives from it instead and this file goes.
// It attaches the editor to the effect and ignores every control event.
#pragma once

#include "gui/toolkit/AEffGUIEditor.h"
#include "gui/toolkit/CControlListener.h"
#include "platform/AudioEffect.h"

class PresetLayerStandIn : public AEffGUIEditor, public CControlListener {
 public:
  explicit PresetLayerStandIn(AudioEffect* effect) : AEffGUIEditor(effect) {
    if (effect != nullptr) effect->setEditor(this);
  }
  void valueChanged(CControl* control) override {}
};
