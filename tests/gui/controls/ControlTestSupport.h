// A frame without a window, a recording listener, bitmaps of any size and a
// draw context that records which part of which bitmap was drawn: enough to
// drive the controls with synthetic events through the frame's dispatch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/controls/CHelpHintLabel.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CDrawContext.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/IPlatformBitmap.h"
#include "gui/toolkit/VSTGUIEditorInterface.h"

namespace controls_test {

struct Report {
  int32_t tag;
  float value;
  bool operator==(const Report& o) const { return tag == o.tag && value == o.value; }
};

inline std::ostream& operator<<(std::ostream& os, const Report& r) {
  return os << "{tag " << r.tag << ", " << r.value << "}";
}

struct Recorder : CControlListener, VSTGUIEditorInterface {
  std::vector<Report> reports;
  std::vector<std::string> edits;
  void valueChanged(CControl* c) override { reports.push_back({c->getTag(), c->getValue()}); }
  void beginEdit(int32_t index) override { edits.push_back("begin " + std::to_string(index)); }
  void endEdit(int32_t index) override { edits.push_back("end " + std::to_string(index)); }
};

// Pixels never matter here, only the geometry.
class FakeBitmap : public IPlatformBitmap {
 public:
  FakeBitmap(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t getWidth() const override { return width_; }
  int32_t getHeight() const override { return height_; }

 private:
  int32_t width_;
  int32_t height_;
};

inline CBitmap* makeBitmap(int32_t width, int32_t height) {
  return new CBitmap(new FakeBitmap(width, height));
}

struct BitmapDraw {
  CRect rect;
  CPoint source;
  float alpha;
  float globalAlpha;
};

class RecordingContext : public CDrawContext {
 public:
  RecordingContext() : CDrawContext(CRect(0, 0, 1000, 1000)) {}
  std::vector<BitmapDraw> draws;

 protected:
  void deviceBitmap(IPlatformBitmap*, const CRect& rect, const CPoint& offset,
                    float alpha) override {
    draws.push_back({rect, offset, alpha, getGlobalAlpha()});
  }
  void deviceLine(const CPoint&, const CPoint&) override {}
  void deviceRect(const CRect&, int32_t) override {}
};

// The source row of the one bitmap a view draws, -1 when it draws none.
inline CCoord drawnSourceY(CView* view) {
  RecordingContext context;
  view->draw(&context);
  return context.draws.size() == 1 ? context.draws[0].source.y : -1;
}

class ControlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CFrame(CRect(0, 0, 600, 300), &rec);
    hint = new CHelpHintLabel(CRect(300, 280, 500, 294));
    frame->addView(hint);
  }
  void TearDown() override { frame->forget(); }

  template <class T>
  T* add(T* view) {
    frame->addView(view);
    return view;
  }

  // Events as the platform window delivers them (frame coordinates).
  CMouseEventResult press(CCoord x, CCoord y, int32_t buttons = kLButton) {
    CPoint p(x, y);
    return frame->platformOnMouseDown(p, CButtonState(buttons));
  }
  CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = kLButton) {
    CPoint p(x, y);
    return frame->platformOnMouseMoved(p, CButtonState(buttons));
  }
  CMouseEventResult release(CCoord x, CCoord y, int32_t buttons = kLButton) {
    CPoint p(x, y);
    return frame->platformOnMouseUp(p, CButtonState(buttons));
  }
  bool wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0) {
    return frame->platformOnWheel(CPoint(x, y), distance, CButtonState(buttons));
  }
  std::string hintText() const { return hint->getText(); }

  Recorder rec;
  CFrame* frame = nullptr;
  CHelpHintLabel* hint = nullptr;
};

}  // namespace controls_test
