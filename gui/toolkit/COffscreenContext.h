#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDrawContext;

// A drawing surface in memory: what tests and screenshots compare.
class COffscreenContext {
 public:
  // Null when the back end cannot make one (no display for Direct2D).
  static std::unique_ptr<COffscreenContext> create(int32_t width, int32_t height);
  virtual ~COffscreenContext() = default;

  virtual CDrawContext* getDrawContext() = 0;
  // Drawing happens between these two (Direct2D needs them).
  virtual void beginDraw() = 0;
  virtual void endDraw() = 0;
  virtual int32_t getWidth() const = 0;
  virtual int32_t getHeight() const = 0;
  // Straight (not premultiplied) RGBA, rows top first.
  virtual bool getPixels(std::vector<uint8_t>* rgba) = 0;
  virtual bool writePNG(const char* path) = 0;
};
