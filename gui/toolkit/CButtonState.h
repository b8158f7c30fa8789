#pragma once

#include <cstdint>

enum CButton : int32_t {
  kLButton = 1 << 1,
  kMButton = 1 << 2,
  kRButton = 1 << 3,
  kShift = 1 << 4,
  kControl = 1 << 5,
  kAlt = 1 << 6,
  kApple = 1 << 7,
  kDoubleClick = 1 << 10,
};

enum CMouseEventResult : int32_t {
  kMouseEventNotImplemented = 0,
  kMouseEventHandled = 1,
  kMouseEventNotHandled = 2,
  kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
  kMouseMoveEventHandledButDontNeedMoreEvents = 4,
};

// Mouse buttons and modifier keys of one event.
class CButtonState {
 public:
  static constexpr int32_t kButtonMask = kLButton | kMButton | kRButton;
  static constexpr int32_t kModifierMask = kShift | kControl | kAlt | kApple;

  CButtonState(int32_t state = 0) : state_(state) {}  // NOLINT: plain numbers convert

  int32_t getButtonState() const { return state_ & kButtonMask; }
  int32_t getModifierState() const { return state_ & kModifierMask; }
  // The left button alone; modifiers and the double-click bit ride along.
  bool isLeftButton() const { return getButtonState() == kLButton; }
  bool isRightButton() const { return getButtonState() == kRButton; }
  bool isDoubleClick() const { return (state_ & kDoubleClick) != 0; }
  operator int32_t() const { return state_; }  // NOLINT
  bool operator==(const CButtonState& o) const { return state_ == o.state_; }
  bool operator!=(const CButtonState& o) const { return state_ != o.state_; }
  CButtonState& operator|=(int32_t bits) {
    state_ |= bits;
    return *this;
  }

 private:
  int32_t state_;
};
