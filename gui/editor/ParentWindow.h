#pragma once

class CFrame;

// The host's window that the editor's frame lives in.
class ParentWindow {
 public:
  // Resizes `parent` to width x height without moving it or changing its
  // stacking order. On X11 the request goes over the frame's own connection;
  // a parent that is already gone costs nothing.
  static void resize(CFrame* frame, void* parent, int width, int height);
};
