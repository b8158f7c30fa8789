#pragma once

#include <atomic>
#include <string>

// A message with a caption and an OK button, modal to the editor's window.
// Windows shows the system's message box; X11 a window of the toolkit's
// own that Enter, Escape, OK and the window's close button dismiss.
class CMessageWindow {
 public:
  // Returns when the message is dismissed, or (X11) soon after `cancel`
  // turns true. `owner`: the editor's native window (HWND, X11 Window id),
  // may be null. Safe from any thread on X11 (a connection of its own).
  static void run(void* owner, const std::string& text, const std::string& caption,
                  const std::atomic<bool>* cancel = nullptr);
  // Messages shown right now in this process; editors take no input meanwhile.
  static int openCount();
};
