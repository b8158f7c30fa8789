/*
 * Drives a plug-in editor inside an EditorWindow the way a host does. open() sizes a window from
 * effEditGetRect, hands the window's native handle to effEditOpen, and resizes again if the editor
 * changed its size. idleFor() then acts as a host timer, and each pass pumps window events, calls
 * effEditIdle and applies the newest size request recorded by the instance. The gesture methods
 * inject input through the window and then idle, so the editor acts on the input before the next
 * step. close(), which the destructor also runs, sends effEditClose before the window is
 * destroyed.
 */
#include "tools/host/EditorSession.h"

#include <chrono>

#include "tools/host/RealtimePlayer.h"

namespace vsthost {

using Clock = std::chrono::steady_clock;

EditorSession::EditorSession(PluginInstance& plugin) : plugin_(plugin) {}

EditorSession::~EditorSession() { close(); }

bool EditorSession::open(std::string* error, bool editor) {
  vst::AEffect* effect = plugin_.effect();
  if (effect == nullptr || !(effect->flags & vst::effFlagsHasEditor)) {
    if (error) *error = "the plug-in has no editor";
    return false;
  }
  vst::ERect* rect = nullptr;
  plugin_.dispatch(vst::effEditGetRect, 0, 0, &rect);
  if (rect == nullptr || rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0) {
    if (error) *error = "the editor gives no size (effEditGetRect)";
    return false;
  }
  if (!window_.create(rect->right - rect->left, rect->bottom - rect->top, "vsthost editor", error))
    return false;
  // Size requests recorded before this point are not replayed; only requests made from now on
  // resize the window.
  sizesSeen_ = plugin_.windowSizes().size();
  if (!editor) {
    windowOnly_ = true;
    idleFor(50);
    return true;
  }
  if (plugin_.dispatch(vst::effEditOpen, 0, 0, window_.parentHandle()) == 0) {
    window_.destroy();
    if (error) *error = "the editor refused to open (effEditOpen)";
    return false;
  }
  open_ = true;
  // Hosts ask again after opening: the editor may have changed its size.
  rect = nullptr;
  plugin_.dispatch(vst::effEditGetRect, 0, 0, &rect);
  if (rect != nullptr &&
      (rect->right - rect->left != window_.width() || rect->bottom - rect->top != window_.height()))
    window_.resize(rect->right - rect->left, rect->bottom - rect->top);
  idleFor(50);
  return true;
}

void EditorSession::close() {
  // A second call, or a call before open, does nothing.
  if (!open_ && !windowOnly_) return;
  if (open_) plugin_.dispatch(vst::effEditClose);
  open_ = false;
  windowOnly_ = false;
  window_.destroy();
}

void EditorSession::idleOnce() {
  // Once per idle, before it: input that came in since the last one reaches
  // the editor, which draws what it did in this same idle.
  window_.pumpEvents();
  ++idlePasses_;
  if (open_) {
    plugin_.dispatch(vst::effEditIdle);
    ++idleCalls_;
  }
  // audioMasterSizeWindow: the window follows the editor's last request.
  const auto sizes = plugin_.windowSizes();
  if (sizes.size() > sizesSeen_) {
    sizesSeen_ = sizes.size();
    window_.resize(sizes.back().width, sizes.back().height);
  }
}

void EditorSession::setIdleRate(double hz) {
  // Non-positive rates are ignored. For example, 60 Hz gives an interval of about 16.7 ms.
  if (hz > 0.0) idleInterval_ = 1.0 / hz;
}

void EditorSession::idleFor(int ms) {
  const auto start = Clock::now();
  const auto end = start + std::chrono::milliseconds(ms);
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleInterval_));
  // Deadlines step from the start time, so at 60 Hz the idles fall near 0, 16.7, 33.3 ms and so
  // on, rather than drifting by the length of each idle.
  auto next = start;
  do {
    idleOnce();
    next += interval;
    // A slow idle does not make the next ones come in a burst.
    const auto now = Clock::now();
    if (next < now) next = now;
    sleepUntil(next);
  } while (Clock::now() < end);
}

void EditorSession::moveTo(int32_t x, int32_t y) {
  window_.moveTo(x, y);
  idleFor(kIdleIntervalMs * 2);
}

void EditorSession::click(int32_t x, int32_t y, EditorWindow::Button button, int modifiers) {
  moveTo(x, y);
  window_.holdModifiers(modifiers, true);
  window_.press(button);
  // The press gets two idle intervals to reach the editor before the release.
  idleFor(kIdleIntervalMs * 2);
  window_.release(button);
  window_.holdModifiers(modifiers, false);
  idleFor(kIdleIntervalMs * 3);
}

void EditorSession::doubleClick(int32_t x, int32_t y, int modifiers) {
  moveTo(x, y);
  window_.holdModifiers(modifiers, true);
  window_.press(EditorWindow::kLeft);
  // The four events go out back to back and are read together at the next idle.
  window_.release(EditorWindow::kLeft);
  window_.press(EditorWindow::kLeft);
  window_.release(EditorWindow::kLeft);
  // The plug-in reads the presses at its next idle: keep the keys down until then.
  if (modifiers != 0) idleFor(kIdleIntervalMs * 2);
  window_.holdModifiers(modifiers, false);
  idleFor(kIdleIntervalMs * 3);
}

void EditorSession::drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int steps, int modifiers) {
  moveTo(x0, y0);
  window_.holdModifiers(modifiers, true);
  window_.press(EditorWindow::kLeft);
  idleFor(kIdleIntervalMs);
  // Points are interpolated with integer division. From (100,50) to (100,10) in 10 steps, the
  // first move lands at (100,46) and the last exactly on the end point.
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    window_.moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    idleFor(kIdleIntervalMs);
  }
  window_.release(EditorWindow::kLeft);
  window_.holdModifiers(modifiers, false);
  idleFor(kIdleIntervalMs * 3);
}

void EditorSession::wheel(int32_t x, int32_t y, int32_t notches, int modifiers) {
  moveTo(x, y);
  window_.holdModifiers(modifiers, true);
  window_.wheel(notches);
  idleFor(kIdleIntervalMs * 2);
  window_.holdModifiers(modifiers, false);
  idleFor(kIdleIntervalMs);
}

void EditorSession::typeText(const std::string& utf8) {
  window_.typeText(utf8);
  idleFor(kIdleIntervalMs * 3);
}

bool EditorSession::pressKey(const std::string& name) {
  const bool known = window_.pressKey(name);
  // The session idles even when the name is unknown.
  idleFor(kIdleIntervalMs * 3);
  return known;
}

bool EditorSession::screenshot(Screenshot* out) {
  // Idles first so that the editor's latest drawing is in the capture.
  idleFor(kIdleIntervalMs * 2);
  return window_.screenshot(out);
}

bool EditorSession::saveScreenshot(const std::string& path) {
  Screenshot shot;
  return screenshot(&shot) && writePng(path, shot);
}

}  // namespace vsthost
