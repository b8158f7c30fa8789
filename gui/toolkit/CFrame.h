#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/CViewContainer.h"
#include "gui/toolkit/IPlatformFrameCallback.h"
#include "gui/toolkit/InvalidRegion.h"

class IPlatformFrame;
class VSTGUIEditorInterface;

// The root of the view tree, living in a native child window of the host's.
class CFrame : public CViewContainer, public IPlatformFrameCallback {
 public:
  CFrame(const CRect& size, VSTGUIEditorInterface* editor);
  ~CFrame() override;

  // Creates the native child window in `parent`.
  virtual bool open(void* parent);
  // Opens on a platform window made elsewhere (tests); takes it over.
  bool openOn(IPlatformFrame* platformFrame);
  // Removes and forgets all children, destroys the window, forgets the frame.
  virtual void close();
  bool isOpen() const { return platformFrame_ != nullptr; }

  // Delivers window events, invalidates dirty views and repaints.
  virtual void idle();
  uint32_t getTicks() const;
  bool setSize(CCoord width, CCoord height);
  // Device pixels per pixel of the frame: the window grows by it, the views
  // keep their coordinates. Taken by the window where its platform can.
  void setScale(double scale);
  double getScale() const;
  void setViewSize(const CRect& rect, bool invalidate = true) override;

  void invalidRect(const CRect& rect);
  void invalid() override;
  // What was invalidated since the last repaint (frame coordinates): the
  // bounds of getInvalidRegion().
  const CRect& getInvalidRect() const { return invalid_.bounds(); }
  const InvalidRegion& getInvalidRegion() const { return invalid_; }
  // Draws `rect` of the frame into `context` and forgets what of the
  // invalid region lies inside it.
  void drawInvalid(CDrawContext* context, const CRect& rect);

  VSTGUIEditorInterface* getEditor() const { return editor_; }
  IPlatformFrame* getPlatformFrame() const { return platformFrame_; }
  void* getSystemWindow() const;

  CView* getFocusView() const { return focusView_; }
  void setFocusView(CView* view) { focusView_ = view; }
  // The views under the pointer, outermost first.
  const std::vector<CView*>& getMouseViews() const { return hoverChain_; }
  bool hasMouseCapture() const { return getMouseDownView() != nullptr; }

  int32_t onKeyDown(VstKeyCode& key) override;
  int32_t onKeyUp(VstKeyCode& key) override;

  // Called by containers before they detach a view. Views under the pointer
  // that go are told the pointer left them.
  void onViewRemoved(CView* view);
  // A view added on top may now lie under a pointer that has not moved.
  bool addView(CView* view) override;

  // IPlatformFrameCallback
  void platformDrawRect(CDrawContext* context, const CRect& rect) override;
  CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
  CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
  bool platformOnWheel(const CPoint& where, float distance, const CButtonState& buttons) override;
  bool platformOnKeyDown(VstKeyCode& key) override;
  bool platformOnKeyUp(VstKeyCode& key) override;

  bool isTypeOf(const char* className) const override;

 private:
  void updateHover(const CPoint& where, const CButtonState& buttons);
  void setHoverChain(std::vector<CView*> chain, const CPoint& where, const CButtonState& buttons);

  VSTGUIEditorInterface* editor_;
  IPlatformFrame* platformFrame_ = nullptr;
  IPlatformFrame* closedPlatformFrame_ = nullptr;
  bool inPlatformEvents_ = false;
  InvalidRegion invalid_;
  double scale_ = 1;
  CView* focusView_ = nullptr;
  std::vector<CView*> hoverChain_;  // each remembered
  // Where the pointer last was in the window; the views under it are looked
  // up again at the next idle once views came or went.
  CPoint pointer_;
  bool pointerInside_ = false;
  bool hoverStale_ = false;
};
