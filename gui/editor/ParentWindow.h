#pragma once

class CFrame;

// The host's window that the editor's frame lives in.
class ParentWindow {
 public:
  // Resizes `parent` to width x height without moving it or changing its
  // stacking order. On X11 the request goes over the frame's own connection;
  // a parent that is already gone costs nothing.
  static void resize(CFrame* frame, void* parent, int width, int height);
  // Fixes the frame's own window at width x height in its size hints, which
  // embedding toolkits (suil's X11 wrapper) take as the size to give it.
  // Nothing on Windows.
  static void fixSize(CFrame* frame, int width, int height);
};
