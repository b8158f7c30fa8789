// The plug-in's editor window: one meter panel at a time over the two
// optional strips, the window height following the strip parameters, every
// parameter change routed to every view, and the meter animated from the
// host's idle calls.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "base/MeterType.h"
#include "gui/meters/CZTKMeterFULLPANEL.h"
#include "gui/presets/CPresetSystemEditor.h"
#include "gui/toolkit/SharedPointer.h"

class CBitmap;
class CControl;
class StripFiltersSafeEditor;
class StripLabelSafeEditor;
class AudioEffectX;
class EditorModel;

class TemepleteEditor : public CPresetSystemEditor {
 public:
  static constexpr int kWidth = 586;
  static constexpr int kMeterHeight = 169;
  static constexpr int kInitialHeight = 195;
  static constexpr int32_t kBackgroundId = 10000;
  // Indices that changes from other threads are kept for (above the
  // highest engine setting).
  static constexpr int32_t kDeferredSlots = 128;

  // Attaches itself to the effect.
  // Attaches itself to `effect`, which it also asks the host to size the
  // window through; the views see the effect only as `model`.
  TemepleteEditor(AudioEffectX* effect, EditorModel* model);
  ~TemepleteEditor() override;

  // Scaled to the window's device pixels.
  bool getRect(vst::ERect** rect) override;
  bool open(void* parent) override;
  void close() override;
  void idle() override;
  // From the effect on any thread: applied at once on the thread that opened
  // the editor, otherwise kept for the next idle call.
  void setParameter(int32_t index, float value) override;
  void valueChanged(CControl* control) override;

  // Safe from the audio thread, which stamps its blocks with these ticks.
  bool isOpen() const override { return open_.load(std::memory_order_acquire); }

  // Where the editor asks for its window size when its host speaks another
  // plug-in format than the effect's (LV2's ui:resize): instead of the
  // effect's host. True when the host resizes the parent itself.
  using WindowSizeRequest = std::function<bool(int width, int height)>;
  void setResizeRequest(WindowSizeRequest request) { resizeRequest_ = std::move(request); }

  // Tells such a host too when a gesture on a control starts and ends.
  using GestureReport = std::function<void(int32_t index, bool begins)>;
  void setGestureReport(GestureReport report) { gestureReport_ = std::move(report); }
  void beginEdit(int32_t index) override;
  void endEdit(int32_t index) override;

  // The scale the host would like the window drawn at; 0 while it gave none.
  // Hosts of another format pass theirs here (LV2's ui:scaleFactor), a
  // missing or unusable one as 0.
  void setHostScale(double scale);
  double hostScale() const { return hostScale_; }

  void selectMeter(float value);
  void layoutStrips(bool resize);
  // In the frame's own pixels; the window is that times the scale.
  void resizeHeight(int height);

  // The host's hint; answered true (the window follows while open).
  bool setScaleFactor(float factor) override;
  // The user's choice in percent (0 = Auto), kept for every instance.
  void chooseScale(int32_t percent);
  // The menu of sizes at `where` in the frame; false where there is none.
  bool openScaleMenu(const CPoint& where);
  // Device pixels per pixel of the frame, as the sources say now.
  double scale() const { return scale_; }
  int logicalHeight() const { return height_; }

  // What the window shows; none before the first selection.
  std::optional<MeterType> currentMeter() const { return currentMeter_; }
  void* parentWindow() const { return parent_; }
  // The editor's own window inside the parent; null while closed.
  void* nativeWindow() const;
  // Null while closed.
  CZTKMeterFULLPANEL* panel(MeterType meter) const;
  CZTKMeterFULLPANEL* panel(std::optional<MeterType> meter) const {
    return meter ? panel(*meter) : nullptr;
  }
  StripFiltersSafeEditor* filtersStrip() const { return filters_.get(); }
  StripLabelSafeEditor* labelStrip() const { return label_.get(); }

 private:
  EditorModel* model() const { return model_; }
  void applyDeferredParameters();
  bool hostResizes(int width, int height);
  // Takes the scale the sources give now; resizes an open window.
  void updateScale(bool readDesktop);
  void setRectFor(int height);
  void askHostToResize();
  void tellMetersTheScale();

  CBitmap* background_ = nullptr;
  SharedPointer<CZTKMeterFULLPANEL> panels_[kMeterTypeCount];  // by MeterType
  std::unique_ptr<StripFiltersSafeEditor> filters_;
  std::unique_ptr<StripLabelSafeEditor> label_;
  void* parent_ = nullptr;
  AudioEffectX* host_;
  EditorModel* model_;
  WindowSizeRequest resizeRequest_;
  GestureReport gestureReport_;
  std::optional<MeterType> currentMeter_;
  int height_ = kInitialHeight;
  double scale_ = 1;
  double hostScale_ = 0;
  double desktopScale_ = 0;
  bool desktopRead_ = false;
  int lastStripsShown_ = -1;
  int lastFiltersExpanded_ = -1;
  int lastLabelExpanded_ = -1;

  std::atomic<bool> open_{false};
  std::atomic<std::thread::id> uiThread_{};
  std::atomic<bool> anyDeferred_{false};
  std::atomic<bool> deferred_[kDeferredSlots] = {};
  std::atomic<float> deferredValue_[kDeferredSlots] = {};
};
