#pragma once

#include <string>

// What an open text field reports to the view that opened it.
class IPlatformTextEditCallback {
 public:
  virtual ~IPlatformTextEditCallback() = default;
  // After every change of the field's text (UTF-8).
  virtual void platformTextEditChanged(const std::string& utf8) = 0;
  // Enter, Tab and loss of focus end with `commit` true, Escape with false.
  // The receiver deletes the field; the field touches nothing of itself
  // after this call.
  virtual void platformTextEditEnded(bool commit) = 0;
};
