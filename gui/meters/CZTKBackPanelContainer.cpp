#include "gui/meters/CZTKBackPanelContainer.h"

#include "gui/controls/CZTKOnOffButton.h"
#include "gui/toolkit/CControlListener.h"

CZTKBackPanelContainer::CZTKBackPanelContainer(const CRect& size, CControlListener* listener,
                                               CBitmap* background)
    : CViewContainer(size, nullptr, background),
      closeButton_(new CZTKOnOffButton(size, listener, kCloseTag, nullptr)),
      listener_(listener) {
  closeButton_->setValue(1.0f);
}

CZTKBackPanelContainer::~CZTKBackPanelContainer() {
  closeButton_->forget();
  removeAll(true);
}

CMouseEventResult CZTKBackPanelContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
  const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
  if (result != kMouseEventNotHandled) return result;
  // Bare background: the listener may close (and so detach) this container.
  remember();
  if (listener_ != nullptr) listener_->valueChanged(closeButton_);
  forget();
  return kMouseEventHandled;
}
