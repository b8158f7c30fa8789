/*
 * Interface through which a control reports value changes to its owner.
 */
#pragma once

class CControl;

class CControlListener {
 public:
  virtual ~CControlListener() = default;
  virtual void valueChanged(CControl* control) = 0;
};
