// Opens a plug-in's editor in a window of ours and plays user: effEditIdle
// every 16 ms or at a chosen rate, size requests honoured, clicks, drags, wheel notches
// and double clicks injected through the window system, screenshots.
#pragma once

#include <cstdint>
#include <string>

#include "tools/host/EditorWindow.h"
#include "tools/host/PluginInstance.h"

namespace vsthost {

class EditorSession {
 public:
  static constexpr int kIdleIntervalMs = 16;

  explicit EditorSession(PluginInstance& plugin);
  ~EditorSession();  // closes the editor if open
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // effEditGetRect, a window of that size, effEditOpen. False with `error`
  // when the plug-in has no editor, gives no size, or refuses to open.
  // Without `editor` the window is made and idled all the same, with no
  // editor in it: what the host's own loop costs.
  bool open(std::string* error, bool editor = true);
  // effEditClose, then the window goes.
  void close();
  bool isOpen() const { return open_; }

  // Idles for `ms` milliseconds (at least one effEditIdle), one idle per
  // interval, each at its own deadline as a host's timer would.
  void idleFor(int ms);
  // Idles per second from now on; kIdleIntervalMs until set.
  void setIdleRate(double hz);
  size_t idleCalls() const { return idleCalls_; }    // effEditIdle
  size_t idlePasses() const { return idlePasses_; }  // the loop's, with or without an editor

  void moveTo(int32_t x, int32_t y);
  // `modifiers` (EditorWindow::Modifier bits) are held from before the press
  // until after the release.
  void click(int32_t x, int32_t y, EditorWindow::Button button = EditorWindow::kLeft,
             int modifiers = 0);
  void doubleClick(int32_t x, int32_t y, int modifiers = 0);
  // Press at the start, move in `steps` steps, release at the end.
  void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int steps = 10, int modifiers = 0);
  void wheel(int32_t x, int32_t y, int32_t notches, int modifiers = 0);
  // Keys to whichever window has the keyboard focus (see EditorWindow).
  void typeText(const std::string& utf8);
  bool pressKey(const std::string& name);

  bool screenshot(Screenshot* out);
  bool saveScreenshot(const std::string& path);
  EditorWindow& window() { return window_; }

 private:
  void idleOnce();

  PluginInstance& plugin_;
  EditorWindow window_;
  bool open_ = false;
  bool windowOnly_ = false;
  size_t idleCalls_ = 0;
  size_t idlePasses_ = 0;
  size_t sizesSeen_ = 0;
  double idleInterval_ = kIdleIntervalMs / 1000.0;  // seconds
};

}  // namespace vsthost
