// The LV2 editor as a host drives it: the plug-in and UI descriptors, the
// features a host gives (parent window, resize, touch, options, instance
// access), the host's ports, its run calls on an audio thread.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/ParameterIndex.h"
#include "base/ParameterRanges.h"
#include "core/Templete.h"
#include "gui/editor/TemepleteEditor.h"
#include "gui/toolkit/CFrame.h"
#include "lv2/Lv2Instance.h"
#include "lv2/Lv2Ports.h"
#include "tests/core/EffectFixture.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/editor/TestParentWindow.h"

// Last: Xlib's macros (None, Bool, Status...) would rename what the headers
// above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The plug-in's own entry points, called directly as a host would call them after loading the
// library; the tests use index 0 of each list, and the first test expects index 1 of the UI list
// to be null.
extern "C" const LV2_Descriptor* lv2_descriptor(uint32_t index);
extern "C" const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index);

namespace {

// Frames per run call; it also sizes the zeroed audio buffers each instance is connected to.
constexpr uint32_t kBlock = 256;

// A host's URID map: ids count up from 1 in order of first request, so 0 is never handed out and a
// repeated URI gets its earlier id. For example, the first new URI gets 1, a second gets 2, and
// the first again gets 1.
struct UridMap {
  std::map<std::string, LV2_URID> ids;
  // The handle is this object's address, so a copy of a UridMap would still map into the
  // original's table.
  LV2_URID_Map map{this, [](LV2_URID_Map_Handle h, const char* uri) -> LV2_URID {
                     auto& known = static_cast<UridMap*>(h)->ids;
                     auto it = known.find(uri);
                     if (it != known.end()) return it->second;
                     const auto id = static_cast<LV2_URID>(known.size() + 1);
                     known.emplace(uri, id);
                     return id;
                   }};
  // Goes through the same callback the plug-in calls, so ids the tests build agree with the
  // plug-in's.
  LV2_URID operator()(const char* uri) { return map.map(map.handle, uri); }
};

// What the host hears from a UI.
struct HostLog {
  // Every write the UI makes, in order; sizes holds resize requests and touches holds grab (true)
  // and release (false) gestures.
  std::vector<std::pair<uint32_t, float>> writes;  // port, value in its units
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::pair<uint32_t, bool>> touches;
  // Returned by resizeWindow; the test that sets it to 1 expects the UI to resize the parent on
  // its own.
  int resizeAnswer = 0;  // 0: the host resizes the parent itself
};

// The UI's write function: only float control writes (format 0, four bytes) are expected; a failed
// ASSERT returns early, so that write is not logged. memcpy reads the value without assuming the
// buffer's alignment.
void writePort(LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
  ASSERT_EQ(sizeof(float), size);
  ASSERT_EQ(0u, format);
  float v = 0.0f;
  std::memcpy(&v, buffer, sizeof v);
  static_cast<HostLog*>(c)->writes.emplace_back(port, v);
}

// The host's resize callback: it logs the requested size and answers with the log's resizeAnswer.
int resizeWindow(LV2UI_Feature_Handle h, int width, int height) {
  auto* log = static_cast<HostLog*>(h);
  log->sizes.emplace_back(width, height);
  return log->resizeAnswer;
}

// The touch callback, logging each gesture on a port as it comes.
void touchPort(LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
  static_cast<HostLog*>(h)->touches.emplace_back(port, grabbed);
}

// One plug-in instance with its ports, as a host keeps it.
class HostedInstance {
 public:
  // Instantiates descriptor 0 at 48 kHz with only the URID map and an empty bundle path. If that
  // fails, handle_ stays null, nothing is connected and the destructor does nothing. Otherwise
  // each control port starts at its declared default, both audio pairs are connected, and activate
  // comes last, once every port has a buffer.
  explicit HostedInstance(UridMap& urids) {
    const LV2_Feature map{LV2_URID__map, &urids.map};
    const LV2_Feature* features[] = {&map, nullptr};
    descriptor_ = lv2_descriptor(0);
    handle_ = descriptor_->instantiate(descriptor_, 48000.0, "", features);
    if (handle_ == nullptr) return;
    for (uint32_t i = 0; i < params::kNamedCount; ++i) {
      control_[i] = lv2port::controlPort(i)->defaultValue;
      descriptor_->connect_port(handle_, i, &control_[i]);
    }
    for (uint32_t c = 0; c < 2; ++c) {
      descriptor_->connect_port(handle_, lv2port::kInL + c, in_[c]);
      descriptor_->connect_port(handle_, lv2port::kOutL + c, out_[c]);
    }
    descriptor_->activate(handle_);
  }
  // Deactivate precedes cleanup, as LV2 requires of an activated instance.
  ~HostedInstance() {
    if (handle_ == nullptr) return;
    descriptor_->deactivate(handle_);
    descriptor_->cleanup(handle_);
  }
  // Copies are deleted because the plug-in holds pointers into this object's arrays and the
  // destructor frees the handle.
  HostedInstance(const HostedInstance&) = delete;
  HostedInstance& operator=(const HostedInstance&) = delete;

  LV2_Handle handle() const { return handle_; }
  // The plug-in's LV2_Handle is an Lv2Instance, which lets the tests reach its effect and its
  // automate callback.
  Lv2Instance* instance() const { return static_cast<Lv2Instance*>(handle_); }
  TemepleteEditor* editor() const {
    // dynamic_cast gives null if the effect's editor is not a TemepleteEditor.
    return dynamic_cast<TemepleteEditor*>(instance()->effect->getEditor());
  }
  // As the host's automation does: the port, then a block.
  void setPort(uint32_t port, float value) {
    control_[port] = value;
    run();
  }
  // One block of silence, which is when the plug-in reads its control ports.
  void run() { descriptor_->run(handle_, kBlock); }

 private:
  const LV2_Descriptor* descriptor_ = nullptr;
  LV2_Handle handle_ = nullptr;
  // Indexed by parameter index, which is also the control port index.
  float control_[params::kNamedCount] = {};
  float in_[2][kBlock] = {};
  float out_[2][kBlock] = {};
};

// The features of a host that offers everything the UI can use.
struct UiFeatures {
  // The resize and touch features carry the HostLog as their handle. The list holds the URID map,
  // the parent window, resize, touch and instance access; each test adds or removes entries before
  // calling get.
  UiFeatures(UridMap& urids, HostLog& log, void* parent, LV2_Handle instance) {
    resize.handle = &log;
    resize.ui_resize = resizeWindow;
    touch.handle = &log;
    touch.touch = touchPort;
    add(LV2_URID__map, &urids.map);
    add(LV2_UI__parent, parent);
    add(LV2_UI__resize, &resize);
    add(LV2_UI__touch, &touch);
    add(LV2_INSTANCE_ACCESS_URI, instance);
  }
  // Stores the pointer only, so the data must outlive any use of the list.
  void add(const char* uri, void* data) { list.push_back({uri, data}); }
  // Removes the first entry with that URI and nothing more; an absent URI leaves the list as it
  // is.
  void remove(const char* uri) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (std::strcmp(it->URI, uri) == 0) {
        list.erase(it);
        return;
      }
  }
  // Rebuilds the null-terminated array on each call, because list may have changed and its
  // reallocation would leave older pointers dangling. The result lasts until the next get or
  // change to list.
  const LV2_Feature* const* get() {
    pointers.clear();
    for (const LV2_Feature& f : list) pointers.push_back(&f);
    pointers.push_back(nullptr);
    return pointers.data();
  }

  // The resize and touch entries point at these members, so a UiFeatures must stay in place while
  // its list is in use.
  LV2UI_Resize resize{};
  LV2UI_Touch touch{};
  std::vector<LV2_Feature> list;
  std::vector<const LV2_Feature*> pointers;
};

class Lv2Ui : public ::testing::Test {
 protected:
  // One X server for the whole suite, stopped after its last test.
  static void SetUpTestSuite() { ASSERT_TRUE(TestDisplay::start()) << "no X server"; }
  static void TearDownTestSuite() { TestDisplay::stop(); }

  void SetUp() override {
    // Cleared first, so state one test leaves in the process does not reach the next.
    resetProcessWideState();
    ui_ = lv2ui_descriptor(0);
    ASSERT_NE(nullptr, ui_);
    instance_ = std::make_unique<HostedInstance>(urids_);
    ASSERT_NE(nullptr, instance_->handle());
    // The parent starts at the editor's width and initial height, as a host would size it.
    parent_ = std::make_unique<TestParentWindow>(TemepleteEditor::kWidth,
                                                 TemepleteEditor::kInitialHeight);
    ASSERT_TRUE(parent_->isValid());
  }
  void TearDown() override {
    // The UI is closed first, while the instance whose editor it shows still exists.
    closeUi();
    instance_.reset();
    parent_.reset();
  }

  LV2UI_Handle instantiate(UiFeatures& features, const char* pluginUri = lv2port::kPluginUri) {
    // Cleared so a refused instantiation leaves widget_ null; log_ is passed as the controller
    // that writePort receives.
    widget_ = nullptr;
    return ui_->instantiate(ui_, pluginUri, "", writePort, &log_, &widget_, features.get());
  }
  void openUi() {
    // The full feature set, pointing at this test's instance and parent.
    UiFeatures features(urids_, log_, parent_->handle(), instance_->handle());
    handle_ = instantiate(features);
    ASSERT_NE(nullptr, handle_);
  }
  void closeUi() {
    // Clearing handle_ makes a second call do nothing, so TearDown after a test's own closeUi does
    // not clean up twice.
    if (handle_ != nullptr) ui_->cleanup(handle_);
    handle_ = nullptr;
  }
  int idle() {
    // Gives -1 when the UI has no idle interface; 0 means the UI stays open.
    const auto* i =
        static_cast<const LV2UI_Idle_Interface*>(ui_->extension_data(LV2_UI__idleInterface));
    return i != nullptr ? i->idle(handle_) : -1;
  }
  // The size hints on the editor's own window, which suil's wrappers size it
  // from: {max width, max height, base width, base height}, or empty when
  // they hold a minimum (suil's GTK2 wrapper then pins the window at it).
  std::vector<int> sizeHints() const {
    // A separate connection; widget_ carries the editor's X window id in a pointer.
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return {};
    XSizeHints hints{};
    long supplied = 0;
    std::vector<int> out;
    // A result comes back only when the window has no minimum size and has both a maximum and a
    // base size.
    if (XGetWMNormalHints(d, static_cast<Window>(reinterpret_cast<uintptr_t>(widget_)), &hints,
                          &supplied) != 0 &&
        (hints.flags & PMinSize) == 0 && (hints.flags & PMaxSize) != 0 &&
        (hints.flags & PBaseSize) != 0)
      out = {hints.max_width, hints.max_height, hints.base_width, hints.base_height};
    XCloseDisplay(d);
    return out;
  }
  // The parent as the window system sees it, once the editor's request is there.
  int parentHeightOnceItIs(int expected) const {
    // Polls up to 100 times, 5 ms apart, because the window system applies the request
    // asynchronously. It returns the last height read, or -1 if size never succeeded.
    int w = 0, h = -1;
    for (int i = 0; i < 100 && !(parent_->size(&w, &h) && h == expected); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return h;
  }

  // Members are destroyed in reverse order, so urids_ and log_ outlive the instance and the parent
  // that use them.
  UridMap urids_;
  HostLog log_;
  const LV2UI_Descriptor* ui_ = nullptr;
  std::unique_ptr<HostedInstance> instance_;
  std::unique_ptr<TestParentWindow> parent_;
  LV2UI_Handle handle_ = nullptr;
  LV2UI_Widget widget_ = nullptr;
};

TEST_F(Lv2Ui, OpensAsTheInstancesEditorInTheHostWindowAndTellsTheHostItsSize) {
  // There is exactly one UI and no show interface; the UI only embeds in a parent window.
  EXPECT_EQ(nullptr, lv2ui_descriptor(1));
  EXPECT_STREQ(lv2port::kUiUri, ui_->URI);
  EXPECT_EQ(nullptr, ui_->extension_data(LV2_UI__showInterface));

  openUi();
  TemepleteEditor* editor = instance_->editor();
  ASSERT_TRUE(editor->isOpen());
  EXPECT_EQ(editor->nativeWindow(), widget_);
  EXPECT_EQ(parent_->handle(), editor->parentWindow());
  EXPECT_EQ(1, parent_->childCount());
  ASSERT_FALSE(log_.sizes.empty()) << "a host sizes its window from the request";
  // 586 by 195 is the editor's request with the default ports.
  EXPECT_EQ(std::make_pair(586, 195), log_.sizes.back());
  EXPECT_EQ((std::vector<int>{586, 195, 586, 195}), sizeHints());
  // Without a scale-factor option the editor keeps 0, meaning no hint.
  EXPECT_EQ(0.0, editor->hostScale());  // no hint
  EXPECT_EQ(0, idle());

  closeUi();
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(0, parent_->childCount());
}

TEST_F(Lv2Ui, StripsFollowTheHostsPortsAndResizeThroughIt) {
  openUi();
  // Each row is a port change and the editor height it leads to: strips 0 gives 169 and 1 gives
  // 195; ShowFlt adds 40 (195 to 235) and ShowLbl adds 26 (235 to 261); dropping them takes 261 to
  // 221, then to 195.
  const struct {
    uint32_t port;
    float value;
    int height;
  } rows[] = {
      {params::kStrips, 0.0f, 169},  {params::kStrips, 1.0f, 195},  {params::kShowFlt, 1.0f, 235},
      {params::kShowLbl, 1.0f, 261}, {params::kShowFlt, 0.0f, 221}, {params::kShowLbl, 0.0f, 195},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "port " << row.port << " = " << row.value);
    log_.sizes.clear();
    // The port is set on another thread, as a host's audio thread would, and no resize is
    // requested until idle runs on the test thread. Then there is exactly one request per change.
    std::thread audio([&] { instance_->setPort(row.port, row.value); });
    audio.join();
    EXPECT_TRUE(log_.sizes.empty()) << "the window is the UI thread's";
    EXPECT_EQ(0, idle());
    ASSERT_EQ(1u, log_.sizes.size());
    EXPECT_EQ(std::make_pair(586, row.height), log_.sizes.back());
    EXPECT_EQ(row.height, static_cast<int>(instance_->editor()->getFrame()->getHeight()));
    EXPECT_EQ((std::vector<int>{586, row.height, 586, row.height}), sizeHints());
  }
  // A host that resizes the parent itself is left to it.
  int w = 0, h = 0;
  ASSERT_TRUE(parent_->size(&w, &h));
  EXPECT_EQ(195, h);
}

TEST_F(Lv2Ui, ResizesTheParentItselfWhenTheHostDeclines) {
  // A nonzero answer declines the resize, so the UI must grow the parent itself: ShowFlt on asks
  // for 235.
  log_.resizeAnswer = 1;
  openUi();
  std::thread audio([&] { instance_->setPort(params::kShowFlt, 1.0f); });
  audio.join();
  idle();
  EXPECT_EQ(235, parentHeightOnceItIs(235));
}

TEST_F(Lv2Ui, EditorChangesReachTheHostAsPortValuesInTheirUnits) {
  openUi();
  Templete* effect = instance_->instance()->effect;
  // What the editor's controls do with a change of theirs.
  const struct {
    int32_t index;
    float value;
    float port;
  } rows[] = {
      {params::kTrim, ranges::trimValue(6.0), 6.0f},
      {params::kMeter, 0.5f, 1.0f},
      {params::kMeter, 1.0f, 2.0f},
      {params::kHold, 0.5f, 1.0f},
      {params::kStrips, 0.0f, 0.0f},
      {params::kHPFreq, 0.5f, static_cast<float>(ranges::highPassHz(0.5f))},
      {params::kLPFreq, ranges::lowPassValue(2000.0), 2000.0f},
      {params::kLagTime, ranges::lagValue(250.0), 250.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "parameter " << row.index);
    log_.writes.clear();
    effect->setParameterAutomated(row.index, row.value);
    ASSERT_EQ(1u, log_.writes.size());
    EXPECT_EQ(static_cast<uint32_t>(row.index), log_.writes[0].first);
    // The tolerance scales with the port value, so a zero port value must match exactly.
    EXPECT_NEAR(row.port, log_.writes[0].second, std::abs(row.port) * 1e-5f);
    // The host's echo through the port leaves the effect where the editor put it.
    instance_->setPort(static_cast<uint32_t>(row.index), log_.writes[0].second);
    EXPECT_NEAR(row.value, effect->getParameter(row.index), 1e-6f);
  }
  // The last meter row (1.0, port 2) leaves the editor showing PPM.
  ASSERT_TRUE(instance_->editor()->currentMeter().has_value());
  EXPECT_EQ(MeterType::kPPM, *instance_->editor()->currentMeter());

  // Gestures on a host-visible parameter are the host's to hear; others are not.
  instance_->editor()->beginEdit(params::kTrim);
  instance_->editor()->endEdit(params::kTrim);
  instance_->editor()->beginEdit(params::kVuReference);
  instance_->editor()->endEdit(params::kVuReference);
  const std::vector<std::pair<uint32_t, bool>> touches = {{params::kTrim, true},
                                                          {params::kTrim, false}};
  EXPECT_EQ(touches, log_.touches);

  // A closed UI writes nothing: the editor's later automation stays in the effect.
  closeUi();
  log_.writes.clear();
  effect->setParameterAutomated(params::kTrim, 0.5f);
  EXPECT_TRUE(log_.writes.empty());
  // After cleanup the instance's automate callback is null, which is why the write above never
  // reached writePort.
  EXPECT_EQ(nullptr, instance_->instance()->automate);
}

TEST_F(Lv2Ui, TakesTheHostsScaleFactorAsAHint) {
  // Only a positive value typed as an atom Float is taken; an Int type, zero or a negative value
  // leaves the hint at 0.
  const LV2_URID floatType = urids_(LV2_ATOM__Float);
  const LV2_URID intType = urids_(LV2_ATOM__Int);
  const struct {
    const char* name;
    LV2_URID type;
    float value;
    double expected;
  } rows[] = {
      {"2x", floatType, 2.0f, 2.0f},        {"1.5x", floatType, 1.5f, 1.5f},
      {"not a float", intType, 2.0f, 0.0f}, {"zero", floatType, 0.0f, 0.0f},
      {"negative", floatType, -2.0f, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The list ends with an all-zero option; the const_cast is needed because feature data is a
    // non-const pointer.
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, urids_(LV2_UI__scaleFactor), sizeof(float), row.type, &row.value},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    UiFeatures features(urids_, log_, parent_->handle(), instance_->handle());
    features.add(LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options));
    handle_ = instantiate(features);
    ASSERT_NE(nullptr, handle_);
    EXPECT_EQ(row.expected, instance_->editor()->hostScale());
    closeUi();
  }
}

TEST_F(Lv2Ui, RefusesWhatItCannotShowAndStaysUsable) {
  HostedInstance other(urids_);
  // Each row is refused: no instance to show, no window to embed in, or a plug-in URI that is not
  // this one. In every case the editor stays closed and no automate callback is installed.
  const struct {
    const char* name;
    const char* without;
    const char* pluginUri;
  } rows[] = {
      {"no instance access", LV2_INSTANCE_ACCESS_URI, lv2port::kPluginUri},
      {"no parent window", LV2_UI__parent, lv2port::kPluginUri},
      {"another plug-in", nullptr, "urn:another:plugin"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    UiFeatures features(urids_, log_, parent_->handle(), instance_->handle());
    if (row.without != nullptr) features.remove(row.without);
    EXPECT_EQ(nullptr, instantiate(features, row.pluginUri));
    EXPECT_FALSE(instance_->editor()->isOpen());
    EXPECT_EQ(nullptr, instance_->instance()->automate);
  }
  // One window per instance: a second UI would take the first one's editor.
  openUi();
  TestParentWindow second(TemepleteEditor::kWidth, TemepleteEditor::kInitialHeight);
  UiFeatures again(urids_, log_, second.handle(), instance_->handle());
  // The first UI keeps its editor, and the second parent gets no child window.
  EXPECT_EQ(nullptr, instantiate(again));
  EXPECT_TRUE(instance_->editor()->isOpen());
  EXPECT_EQ(0, second.childCount());
  // Another instance has a window of its own.
  UiFeatures otherFeatures(urids_, log_, second.handle(), other.handle());
  // A second instance can open its own editor in the second parent.
  LV2UI_Handle otherUi = instantiate(otherFeatures);
  ASSERT_NE(nullptr, otherUi);
  EXPECT_EQ(1, second.childCount());
  EXPECT_EQ(0, idle());
  ui_->cleanup(otherUi);
  EXPECT_TRUE(instance_->editor()->isOpen());
  // Events the UI does not read cost nothing.
  const float value = 1.0f;
  // A port event, even one for an unknown port with a null buffer, changes nothing idle reports.
  ui_->port_event(handle_, params::kMeter, sizeof value, 0, &value);
  ui_->port_event(handle_, 999, 3, 7, nullptr);
  EXPECT_EQ(0, idle());
}

TEST_F(Lv2Ui, OpensAndClosesWhileTwoInstancesRunAudio) {
  HostedInstance other(urids_);
  TestParentWindow otherParent(TemepleteEditor::kWidth, TemepleteEditor::kInitialHeight);
  std::atomic<bool> stop{false};
  // Runs both instances about every half millisecond while their UIs open and close, so the UI
  // calls overlap the audio thread's runs.
  std::thread audio([&] {
    while (!stop.load()) {
      instance_->run();
      other.run();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    openUi();
    UiFeatures features(urids_, log_, otherParent.handle(), other.handle());
    LV2UI_Handle otherUi = instantiate(features);
    ASSERT_NE(nullptr, otherUi);
    // Five idle calls, 2 ms apart, while both editors are open.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(0, idle());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The later window goes first in odd rounds.
    if (round % 2 == 1) ui_->cleanup(otherUi);
    closeUi();
    if (round % 2 == 0) ui_->cleanup(otherUi);
    EXPECT_EQ(0, parent_->childCount());
    EXPECT_EQ(0, otherParent.childCount());
  }
  // Stopped and joined here, before other goes out of scope, since the audio thread runs both
  // instances.
  stop.store(true);
  audio.join();
}

}  // namespace
