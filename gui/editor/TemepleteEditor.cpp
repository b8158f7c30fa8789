#include "gui/editor/TemepleteEditor.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/ParameterRanges.h"
#include "core/EditorModel.h"
#include "gui/editor/EditorScale.h"
#include "gui/editor/MyFrame.h"
#include "gui/editor/ParentWindow.h"
#include "gui/meters/BackPanel.h"
#include "gui/meters/CZTKMeter2.h"
#include "gui/meters/CZTKPPMMeterFULLPANEL.h"
#include "gui/meters/CZTKRMSMeterFULLPANEL.h"
#include "gui/meters/CZTKVUMeterFULLPANEL.h"
#include "gui/strips/StripFiltersSafeEditor.h"
#include "gui/strips/StripLabelSafeEditor.h"
#include "gui/toolkit/CBitmap.h"
#include "gui/toolkit/CBitmapCache.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CKnob.h"
#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/SystemScale.h"
#include "meters/MeterEngine.h"
#include "platform/AudioEffectX.h"
#include "platform/MonotonicClock.h"

namespace {

constexpr int kFiltersExpandedHeight = 53;
constexpr int kLabelExpandedHeight = 39;
constexpr int kCollapsedHeight = 13;

}  // namespace

TemepleteEditor::TemepleteEditor(AudioEffectX* effect, EditorModel* model)
    : CPresetSystemEditor(effect), host_(effect), model_(model) {
  // The window is rebuilt at every open: its bitmaps are decoded once.
  CBitmapCache::retain();
  background_ = new CBitmap(kBackgroundId);
  // The desktop is asked when the host first asks for the size: a
  // connection to the display per instance made is not free.
  scale_ = editorscale::resolve(editorscale::storedChoice(), 0, 0);
  setRectFor(kInitialHeight);
}

bool TemepleteEditor::getRect(vst::ERect** out) {
  if (!desktopRead_ && frame == nullptr) updateScale(true);
  return AEffGUIEditor::getRect(out);
}

void TemepleteEditor::setRectFor(int height) {
  height_ = height;
  rect.top = 0;
  rect.left = 0;
  rect.right = static_cast<int16_t>(editorscale::deviceLength(kWidth, scale_));
  rect.bottom = static_cast<int16_t>(editorscale::deviceLength(height, scale_));
}

void TemepleteEditor::updateScale(bool readDesktop) {
  if (readDesktop) {
    desktopScale_ = systemscale::current(parent_);
    desktopRead_ = true;
  }
  const double scale = editorscale::resolve(editorscale::storedChoice(), hostScale_, desktopScale_);
  if (scale == scale_) return;
  scale_ = scale;
  setRectFor(height_);
  if (frame == nullptr) return;
  frame->setScale(scale_);
  tellMetersTheScale();
  askHostToResize();
}

void TemepleteEditor::tellMetersTheScale() {
  // How far a needle must move to show is counted in device pixels.
  for (auto& p : panels_) {
    if (!p) continue;
    for (CZTKMeter2* m : {p->getLeftMeter(), p->getRightMeter()})
      if (m != nullptr) m->setDrawScale(scale_);
  }
}

bool TemepleteEditor::setScaleFactor(float factor) {
  if (!std::isfinite(factor) || factor <= 0) return false;
  setHostScale(factor);
  return true;
}

void TemepleteEditor::setHostScale(double scale) {
  hostScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
  updateScale(false);
}

bool TemepleteEditor::openScaleMenu(const CPoint& where) {
  if (frame == nullptr || frame->getPlatformFrame() == nullptr) return false;
  std::vector<std::string> items;
  int checked = -1;
  const int32_t current = editorscale::storedChoice();
  for (const int32_t percent : editorscale::kChoices) {
    if (percent == current) checked = static_cast<int>(items.size());
    items.push_back(percent == 0 ? std::string("Auto") : std::to_string(percent) + " %");
  }
  return frame->getPlatformFrame()->popupMenu(where, items, checked, [this](int chosen) {
    if (chosen >= 0 && chosen < static_cast<int>(std::size(editorscale::kChoices)))
      chooseScale(editorscale::kChoices[chosen]);
  });
}

void TemepleteEditor::chooseScale(int32_t percent) {
  if (!editorscale::storeChoice(percent)) return;
  updateScale(false);
}

TemepleteEditor::~TemepleteEditor() {
  // A host may end the effect with the window still open.
  if (frame != nullptr) close();
  if (background_ != nullptr) background_->forget();
  CBitmapCache::release();
}

CZTKMeterFULLPANEL* TemepleteEditor::panel(MeterType meter) const {
  return panels_[static_cast<int>(meter)].get();
}

void* TemepleteEditor::nativeWindow() const {
  return frame != nullptr && frame->getPlatformFrame() != nullptr
             ? frame->getPlatformFrame()->getNativeHandle()
             : nullptr;
}

bool TemepleteEditor::open(void* parent) {
  if (frame != nullptr) close();  // hosts may open twice without closing
  parent_ = parent;
  if (background_ == nullptr || !background_->isLoaded() || parent == nullptr) return false;

  // The desktop's scale may have changed since the last window.
  updateScale(true);
  const CRect size(0, 0, kWidth, kInitialHeight);
  auto* myFrame = new MyFrame(size, parent, this, scale_);
  if (!myFrame->isOpen()) {
    myFrame->forget();
    parent_ = nullptr;
    return false;
  }
  frame = myFrame;
  myFrame->setBackgroundMenu([this](const CPoint& where) { openScaleMenu(where); });
  myFrame->setSystemScaleChanged([this](double scale) {
    desktopScale_ = scale;
    updateScale(false);
  });
  AEffGUIEditor::open(parent);
  frame->setBackground(background_);
  setKnobMode(kLinearMode);

  // Changes made while closed are in the parameters the views read now.
  for (auto& d : deferred_) d.store(false, std::memory_order_relaxed);
  anyDeferred_.store(false, std::memory_order_relaxed);
  uiThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);

  currentMeter_.reset();
  lastStripsShown_ = lastFiltersExpanded_ = lastLabelExpanded_ = -1;

  EditorModel* t = model_;
  panels_[0] = makeOwned<CZTKVUMeterFULLPANEL>(this, t);
  panels_[1] = makeOwned<CZTKRMSMeterFULLPANEL>(this, t);
  panels_[2] = makeOwned<CZTKPPMMeterFULLPANEL>(this, t);
  // A panel that cannot build stays empty and is skipped where it is used.
  for (auto& p : panels_) p->open(frame);
  tellMetersTheScale();
  if (t != nullptr) selectMeter(t->getParameter(params::kMeter));

  filters_ = std::make_unique<StripFiltersSafeEditor>(this, t);
  label_ = std::make_unique<StripLabelSafeEditor>(this, t);
  filters_->open(frame);
  label_->open(frame);
  filters_->linkHintLabels(panels_[0]->getHintLabel(), panels_[1]->getHintLabel(),
                           panels_[2]->getHintLabel());
  label_->linkHintLabels(panels_[0]->getHintLabel(), panels_[1]->getHintLabel(),
                         panels_[2]->getHintLabel());

  // The meter selection laid out nothing the strips saw: they exist only now.
  lastStripsShown_ = -1;
  layoutStrips(true);
  // The window may already have the height the strips ask for; a host that
  // is asked apart from the effect's learns it either way.
  if (resizeRequest_) hostResizes(rect.right - rect.left, rect.bottom - rect.top);
  open_.store(true, std::memory_order_release);
  return true;
}

void TemepleteEditor::close() {
  open_.store(false, std::memory_order_release);
  uiThread_.store(std::thread::id(), std::memory_order_relaxed);
  parent_ = nullptr;
  if (label_ != nullptr) label_->close();
  if (filters_ != nullptr) filters_->close();
  label_.reset();
  filters_.reset();
  for (auto& p : panels_) {
    if (p) p->close();
    p = nullptr;
  }
  currentMeter_.reset();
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
  if (label_ != nullptr) label_->idle();

  EditorModel* t = model_;
  CZTKMeterFULLPANEL* shown = panel(currentMeter_);
  if (t != nullptr && shown != nullptr) {
    // The audio path stamps its blocks on the same clock.
    const double duration = t->lastBlockDuration();
    double blocks = duration > 0.0 ? (monotonicSeconds() - t->lastBlockTime()) / duration : 0.0;
    if (!(blocks >= 0.0)) blocks = 0.0;  // also NaN
    shown->idle(blocks);
    // The panel only reads; bringing the engine's options in line with the
    // shared settings writes through the effect, once, after it.
    if (shown->isOpen())
      if (MeterEngine* e = t->engine(*currentMeter_)) e->syncSettings();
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
    case params::kProcess:
      if (filters_ != nullptr) filters_->setProcessState(value);
      break;
    case params::kMeter: selectMeter(value); break;
    case params::kStrips:
    case params::kShowFlt:
    case params::kShowLbl: layoutStrips(true); break;
    default: break;
  }
  if (label_ != nullptr) label_->setParameter(index, value);
  if (filters_ != nullptr) filters_->setParameter(index, value);
  for (const auto& p : panels_)
    if (p != nullptr) p->setParameter(index, value);
}

void TemepleteEditor::valueChanged(CControl* control) {
  if (control == nullptr) return;
  CPresetSystemEditor::valueChanged(control);
  const int32_t tag = control->getTag();
  if (params::isEditorAutomated(tag) && model_ != nullptr) {
    model_->setParameterAutomated(tag, control->getValue());
    control->setDirty();
  }
  // Automating the Meter tag switches panels: the event goes to the one shown now.
  if (CZTKMeterFULLPANEL* shown = panel(currentMeter_)) shown->valueChanged(control);
  if (label_ != nullptr) label_->valueChanged(control);
  if (filters_ != nullptr) filters_->valueChanged(control);
}

void TemepleteEditor::selectMeter(float value) {
  // The effect hands on clamped values only.
  if (!isMeterType(static_cast<int>(value * 2.0f + 0.5f))) return;
  const MeterType meter = meterTypeFromValue(value);
  if (meter == currentMeter_) return;
  currentMeter_ = meter;
  for (const auto& p : panels_)
    if (p != nullptr) p->hide();
  if (CZTKMeterFULLPANEL* p = panel(meter)) p->show();
  // A new skin for the strips; the height stays.
  lastStripsShown_ = -1;
  layoutStrips(false);
}

void TemepleteEditor::layoutStrips(bool resize) {
  EditorModel* t = model_;
  if (t == nullptr || frame == nullptr) return;
  const int stripsShown = ranges::onOff(t->getParameter(params::kStrips));
  const int filtersExpanded = ranges::onOff(t->getParameter(params::kShowFlt));
  const int labelExpanded = ranges::onOff(t->getParameter(params::kShowLbl));
  const int labelTop = kMeterHeight + (filtersExpanded ? kFiltersExpandedHeight : kCollapsedHeight);
  const int height = stripsShown
                         ? labelTop + (labelExpanded ? kLabelExpandedHeight : kCollapsedHeight)
                         : kMeterHeight;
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

  // Hidden strips are left where they are, outside the window.
  if (stripsShown && currentMeter_) {
    const MeterType meter = *currentMeter_;
    const CPoint filtersAt(0, kMeterHeight);
    const CPoint labelAt(0, labelTop);
    if (filters_ != nullptr) {
      if (filtersExpanded)
        filters_->showExpanded(filtersAt, meter);
      else
        filters_->showCollapsed(filtersAt, meter);
    }
    if (label_ != nullptr) {
      if (labelExpanded)
        label_->showExpanded(labelAt, meter);
      else
        label_->showCollapsed(labelAt, meter);
    }
    // An open back panel reaches over the strips: it stays on top of them.
    if (CZTKMeterFULLPANEL* shown = panel(meter)) {
      BackPanel* back = shown->getBackPanel();
      if (back != nullptr && back->isShown()) {
        back->hide();
        back->show();
      }
    }
  }
  if (resize) resizeHeight(height);
}

void TemepleteEditor::resizeHeight(int height) {
  if (frame == nullptr || height <= 0) return;
  if (height_ == height) {
    if (frame->getHeight() != height) frame->setSize(frame->getWidth(), height);
    return;
  }
  setRectFor(height);
  frame->setSize(frame->getWidth(), height);
  askHostToResize();
}

void TemepleteEditor::askHostToResize() {
#ifdef _WIN32
  ParentWindow::resize(frame, parent_, rect.right, rect.bottom);
  hostResizes(rect.right, rect.bottom);
#else
  // X11 hosts size their embedding window from the request; resizing it
  // under them as well confuses some (Ardour 7 then only ever grows it), so
  // the parent is resized here only when the host declines.
  if (!hostResizes(rect.right, rect.bottom))
    ParentWindow::resize(frame, parent_, rect.right, rect.bottom);
#endif
  frame->invalid();
  frame->setDirty();
}

bool TemepleteEditor::hostResizes(int width, int height) {
  if (resizeRequest_) {
    // Such hosts may size the window from its hints rather than the request.
    ParentWindow::fixSize(frame, width, height);
    return resizeRequest_(width, height);
  }
  return host_ != nullptr && host_->sizeWindow(width, height);
}

void TemepleteEditor::beginEdit(int32_t index) {
  if (gestureReport_) gestureReport_(index, true);
  CPresetSystemEditor::beginEdit(index);
}

void TemepleteEditor::endEdit(int32_t index) {
  if (gestureReport_) gestureReport_(index, false);
  CPresetSystemEditor::endEdit(index);
}
