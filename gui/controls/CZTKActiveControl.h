#pragma once

// Mix-in: a control that is inert (and says why) while the audio switch it
// depends on is off. 1 = active.
class CZTKActiveControl {
 public:
  virtual ~CZTKActiveControl() = default;

  virtual void setActive(int active);
  int getActive() const { return active_; }

 protected:
  int active_ = 1;
};
