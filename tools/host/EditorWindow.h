// The host's top-level window for a plug-in editor (X11 on Linux, Win32 on
// Windows), with real input injected at window coordinates and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vsthost {

struct Screenshot {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // rows top first
};

class EditorWindow {
 public:
  enum Button { kLeft = 1, kMiddle = 2, kRight = 3 };
  // Keys held through a gesture; bits, combined with |.
  enum Modifier { kShift = 1, kControl = 2 };

  EditorWindow();
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // False (with `error`) without a display. A window created unmapped
  // comes on screen with show() (hosts that map their window late).
  bool create(int32_t width, int32_t height, const std::string& title, std::string* error,
              bool mapped = true);
  void show();
  // Takes the window off screen (unmapped, SW_HIDE); show() brings it back.
  void hide();
  void destroy();
  // What the plug-in gets as its parent: HWND, or the X11 Window id.
  void* parentHandle() const;
  void resize(int32_t width, int32_t height);
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // The size the window system gives the window now (whoever resized it).
  bool querySize(int32_t* width, int32_t* height) const;
  // Handles the host window's own events.
  void pumpEvents();

  // Input as a user's, through the window system (XTest; SendInput).
  void moveTo(int32_t x, int32_t y);
  void press(Button button);
  void release(Button button);
  // +1 per notch away from the user.
  void wheel(int32_t notches);
  // Presses (down) or releases the modifier keys in `modifiers`.
  void holdModifiers(int modifiers, bool down);
  // Key strokes as the focused window receives them.
  void typeKey(char c);
  // Types UTF-8 text, one key stroke per character (Shift where the layout
  // needs it; characters missing from the layout on a spare key code on
  // X11, as Unicode input on Windows).
  void typeText(const std::string& utf8);
  // Presses and releases a named key: Return, Escape, Tab, BackSpace,
  // Delete, Left, Right, Home, End. False for an unknown name.
  bool pressKey(const std::string& name);

  // The window system's view of the window's contents.
  bool screenshot(Screenshot* out);
  // The native window that has the keyboard focus (0 if none or foreign).
  uintptr_t focusWindow() const;
  // The first child window of ours (the plug-in's), 0 if none.
  uintptr_t childWindow() const;

 private:
  struct Native;
  Native* native_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// Writes RGBA as a PNG file.
bool writePng(const std::string& path, const Screenshot& image);

}  // namespace vsthost
