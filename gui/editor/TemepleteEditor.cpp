#include "gui/editor/TemepleteEditor.h"

#include <chrono>
#include <cmath>

#include "core/Templete.h"
#include "gui/editor/MyFrame.h"
#include "gui/editor/ParentWindow.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CKnob.h"

namespace {

int rounded(float v) { return static_cast<int>(v + 0.5f); }

}  // namespace

TemepleteEditor::TemepleteEditor(Templete* effect) : PresetLayerStandIn(effect) {
  background_ = new CBitmap(kBackgroundId);
  rect.top = 0;
  rect.left = 0;
  rect.bottom = kInitialHeight;
  rect.right = kWidth;
}

TemepleteEditor::~TemepleteEditor() {
  // A host may end the effect with the window still open.
  if (frame != nullptr) close();
  if (background_ != nullptr) background_->forget();
}

Templete* TemepleteEditor::templete() const { return static_cast<Templete*>(effect_); }

uint32_t TemepleteEditor::getTicks() const {
  // The frame's clock, read without touching the frame: the audio thread
  // stamps its blocks with it while this thread may be closing the window.
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool TemepleteEditor::open(void* parent) {
  if (frame != nullptr) close();  // hosts may open twice without closing
  parent_ = parent;
  if (background_ == nullptr || !background_->isLoaded() || parent == nullptr) return false;

  const CRect size(rect.left, rect.top, rect.left + kWidth, rect.top + kInitialHeight);
  auto* myFrame = new MyFrame(size, parent, this);
  if (!myFrame->isOpen()) {
    myFrame->forget();
    parent_ = nullptr;
    return false;
  }
  frame = myFrame;
  AEffGUIEditor::open(parent);
  frame->setBackground(background_);
  setKnobMode(kLinearMode);

  // Changes made while closed are in the parameters the views read now.
  for (auto& d : deferred_) d.store(false, std::memory_order_relaxed);
  anyDeferred_.store(false, std::memory_order_relaxed);
  uiThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);

  currentMeter_ = -1;
  lastStripsShown_ = lastFiltersExpanded_ = lastLabelExpanded_ = -1;

  if (Templete* t = templete()) selectMeter(t->getParameter(kMeter));
  layoutStrips(true);
  open_.store(true, std::memory_order_release);
  return true;
}

void TemepleteEditor::close() {
  open_.store(false, std::memory_order_release);
  uiThread_.store(std::thread::id(), std::memory_order_relaxed);
  parent_ = nullptr;
  if (frame != nullptr) {
    frame->close();
    frame = nullptr;
  }
  AEffGUIEditor::close();
}

void TemepleteEditor::idle() {
  if (frame == nullptr) return;
  applyDeferredParameters();
  if (frame == nullptr) return;

  if (Templete* t = templete()) {
    // The same conversion as the audio path's time stamp, so that the two
    // agree to the tick.
    const double now = static_cast<double>(getTicks()) * static_cast<double>(0.001f);
    const double duration = t->lastBlockDuration();
    double blocks = duration > 0.0 ? (now - t->lastBlockTime()) / duration : 0.0;
    if (!(blocks >= 0.0)) blocks = 0.0;  // also NaN
    (void)blocks;
  }
  AEffGUIEditor::idle();
}

void TemepleteEditor::applyDeferredParameters() {
  if (!anyDeferred_.exchange(false, std::memory_order_acquire)) return;
  for (int32_t i = 0; i < kDeferredSlots && frame != nullptr; ++i) {
    if (deferred_[i].exchange(false, std::memory_order_acquire))
      setParameter(i, deferredValue_[i].load(std::memory_order_relaxed));
  }
}

void TemepleteEditor::setParameter(int32_t index, float value) {
  if (std::this_thread::get_id() != uiThread_.load(std::memory_order_relaxed)) {
    // Another thread (the host's audio thread, or any while closed): the
    // views are this thread's alone, so the change waits for idle.
    if (index < 0 || index >= kDeferredSlots) return;
    deferredValue_[index].store(value, std::memory_order_relaxed);
    deferred_[index].store(true, std::memory_order_release);
    anyDeferred_.store(true, std::memory_order_release);
    return;
  }
  if (frame == nullptr) return;
  switch (index) {
    case kProcess:
      break;
    case kMeter:
      selectMeter(value);
      break;
    case kStrips:
    case kShowFlt:
    case kShowLbl:
      layoutStrips(true);
      break;
    default:
      break;
  }
}

void TemepleteEditor::valueChanged(CControl* control) {
  if (control == nullptr) return;
  PresetLayerStandIn::valueChanged(control);
  const int32_t tag = control->getTag();
  if (((tag >= 0 && tag <= 7) || tag == kShowLbl) && effect_ != nullptr) {
    effect_->setParameterAutomated(tag, control->getValue());
    control->setDirty();
  }
}

void TemepleteEditor::selectMeter(float value) {
  const int index = static_cast<int>(value * 2.0f + 0.5f);
  if (index == currentMeter_) return;
  currentMeter_ = index;
  // A new skin for the strips; the height stays.
  lastStripsShown_ = -1;
  layoutStrips(false);
}

void TemepleteEditor::layoutStrips(bool resize) {
  Templete* t = templete();
  if (t == nullptr || frame == nullptr) return;
  const int stripsShown = rounded(t->getParameter(kStrips));
  const int filtersExpanded = rounded(t->getParameter(kShowFlt));
  const int labelExpanded = rounded(t->getParameter(kShowLbl));
  int height = kMeterHeight;
  if (stripsShown) {
    const int labelTop = kMeterHeight + (filtersExpanded ? 53 : 13);
    height = labelTop + (labelExpanded ? 39 : 13);
  }
  if (stripsShown == lastStripsShown_ && filtersExpanded == lastFiltersExpanded_ &&
      labelExpanded == lastLabelExpanded_) {
    // A layout without resizing (a meter switch) may have taken these values
    // first: the window still has to fit them, which costs nothing if it does.
    if (resize) resizeHeight(height);
    return;
  }
  lastStripsShown_ = stripsShown;
  lastFiltersExpanded_ = filtersExpanded;
  lastLabelExpanded_ = labelExpanded;

  if (resize) resizeHeight(height);
}

void TemepleteEditor::resizeHeight(int height) {
  if (frame == nullptr || height <= 0) return;
  if (rect.bottom - rect.top == height) {
    if (frame->getHeight() != height) frame->setSize(frame->getWidth(), height);
    return;
  }
  rect.bottom = static_cast<int16_t>(rect.top + height);
  frame->setSize(frame->getWidth(), height);
  ParentWindow::resize(frame, parent_, rect.right, rect.bottom);
  if (Templete* t = templete()) t->sizeWindow(rect.right, rect.bottom);
  frame->invalid();
  frame->setDirty();
}
