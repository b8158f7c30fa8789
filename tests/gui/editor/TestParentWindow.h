// A host's window for in-process editor tests: what effEditOpen is given.
#pragma once

#include <cstdint>
#include <vector>

class TestParentWindow {
 public:
  // A top-level window of that size, on screen unless `mapped` is false.
  TestParentWindow(int width, int height, bool mapped = true);
  ~TestParentWindow();
  TestParentWindow(const TestParentWindow&) = delete;
  TestParentWindow& operator=(const TestParentWindow&) = delete;

  bool isValid() const;
  void* handle() const;
  void show();
  void destroy();
  // What the window system says now.
  bool size(int* width, int* height) const;
  int childCount() const;
  // What the window shows, child windows included, as straight RGBA.
  bool capture(int* width, int* height, std::vector<uint8_t>* rgba) const;

 private:
  struct Native;
  Native* native_;
};
