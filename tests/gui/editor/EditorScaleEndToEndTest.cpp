// The built plug-in in our host, drawn at 1.5 and 2 as a host or the user
// asks: the window for every strip layout, the needles at the angles they
// show at 1, input landing on the control under the pointer, and the size
// menu on the editor's background.
// Google Test before Xlib, whose None macro it would trip over.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/ParameterIndex.h"
#include "gui/editor/EditorScale.h"
#include "gui/laws/NeedleLaw.h"
#include "platform/Registry.h"
#include "tests/gui/ImageCompare.h"
#include "tests/gui/TestDisplay.h"
#include "tests/gui/meters/NeedleProbe.h"
#include "tools/host/EditorSession.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/PluginModule.h"

namespace {

using vsthost::EditorSession;
using vsthost::PluginInstance;
using vsthost::PluginModule;
using vsthost::Screenshot;

constexpr double kDeg = 180.0 / 3.14159265358979323846;
constexpr int32_t kBlock = 512;

std::shared_ptr<PluginModule> pluginModule() {
  static std::shared_ptr<PluginModule> module = [] {
    std::string error;
    auto m = PluginModule::load(MORVANE_PLUGIN_PATH, &error);
    if (m == nullptr) ADD_FAILURE() << "cannot load " << MORVANE_PLUGIN_PATH << ": " << error;
    return m;
  }();
  return module;
}

Image toImage(const Screenshot& shot) {
  Image image;
  image.width = shot.width;
  image.height = shot.height;
  image.rgba = shot.rgba;
  return image;
}

int scaled(double v, double s) { return static_cast<int>(std::lround(v * s)); }

// One instance with its editor open, told the host's scale before opening.
struct ScaledInstance {
  explicit ScaledInstance(double hint) {
    plugin = std::make_unique<PluginInstance>(pluginModule());
    std::string error;
    EXPECT_TRUE(plugin->instantiate(&error)) << error;
    plugin->open(44100.0f, kBlock);
    plugin->resume();
    if (hint > 0) sendHint(hint);
    session = std::make_unique<EditorSession>(*plugin);
    EXPECT_TRUE(session->open(&error)) << error;
  }
  ~ScaledInstance() {
    session.reset();
    plugin.reset();
  }
  intptr_t sendHint(double s) {
    return plugin->dispatch(vst::effVendorSpecific, 0x50726553, 0x41654373, nullptr,
                            static_cast<float>(s));
  }
  std::pair<int, int> windowSize() {
    int w = 0;
    int h = 0;
    session->window().querySize(&w, &h);
    return {w, h};
  }
  std::pair<int, int> lastRequest() {
    const auto sizes = plugin->windowSizes();
    return sizes.empty() ? std::make_pair(-1, -1)
                         : std::make_pair(sizes.back().width, sizes.back().height);
  }
  float last(int32_t index) const {
    float value = NAN;
    for (const auto& e : plugin->automation())
      if (e.index == index) value = e.value;
    return value;
  }
  void play(double amplitude, int blocks) {
    std::vector<float> l(kBlock), r(kBlock), ol(kBlock), orr(kBlock);
    for (int b = 0; b < blocks; ++b) {
      for (int32_t i = 0; i < kBlock; ++i) {
        l[i] = r[i] = static_cast<float>(amplitude * std::sin(phase));
        phase += 2 * 3.14159265358979323846 * 1000.0 / 44100.0;
      }
      float* ins[2] = {l.data(), r.data()};
      float* outs[2] = {ol.data(), orr.data()};
      plugin->processReplacing(ins, outs, kBlock);
      if (b % 2 == 1) session->idleFor(1);
    }
  }
  Image shoot(const std::string& name) {
    Screenshot shot;
    EXPECT_TRUE(session->screenshot(&shot));
    vsthost::writePng(std::string(MORVANE_TEST_OUTPUT_DIR) + "/" + name + ".png", shot);
    return toImage(shot);
  }

  std::unique_ptr<PluginInstance> plugin;
  std::unique_ptr<EditorSession> session;
  double phase = 0;
};

class ScaledEditor : public ::testing::TestWithParam<double> {
 protected:
  static void SetUpTestSuite() {
#ifdef _WIN32
    // The prefix's registry outlives the run: no size chosen before it.
    registry::deleteValue(registry::kSettingsKey, editorscale::kValueName);
#else
    // The user's size choice goes to a directory of this run.
    static char dir[] = "/tmp/morvane-scale-XXXXXX";
    if (mkdtemp(dir) != nullptr) setenv("XDG_CONFIG_HOME", dir, 1);
#endif
    ASSERT_TRUE(TestDisplay::start()) << "no X server";
  }
  static void TearDownTestSuite() { TestDisplay::stop(); }
  void SetUp() override { ASSERT_NE(nullptr, pluginModule()); }
};

TEST_P(ScaledEditor, TheWindowAndEveryStripLayoutAreScaled) {
  const double s = GetParam();
  ScaledInstance e(s);
  EXPECT_EQ(std::make_pair(scaled(586, s), scaled(195, s)), e.windowSize());
  const struct {
    float strips, filters, label;
    int height;
  } rows[] = {{1, 0, 1, 221}, {1, 1, 1, 261}, {1, 1, 0, 235}, {0, 0, 0, 169}, {1, 0, 0, 195}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    e.plugin->setParameter(params::kStrips, row.strips);
    e.plugin->setParameter(params::kShowFlt, row.filters);
    e.plugin->setParameter(params::kShowLbl, row.label);
    e.session->idleFor(60);
    const std::pair<int, int> expected(scaled(586, s), scaled(row.height, s));
    EXPECT_EQ(expected, e.lastRequest());
    EXPECT_EQ(expected, e.windowSize());
    Screenshot shot;
    ASSERT_TRUE(e.session->screenshot(&shot));
    EXPECT_EQ(expected.second, shot.height);
  }
}

TEST_P(ScaledEditor, TheNeedlesShowTheAnglesTheyShowAt1) {
  const double s = GetParam();
  const NeedleLaw::Geometry& g = NeedleLaw::geometry(MeterType::kVU);
  const CCoord origin[2] = {12, 277};
  double degrees[2][2] = {};  // [scale 1, scale s][channel]
  for (int pass = 0; pass < 2; ++pass) {
    const double at = pass == 0 ? 1.0 : s;
    ScaledInstance e(at);
    e.plugin->setParameter(params::kMeter, 0.0f);
    e.plugin->setParameter(5, 0.0f);  // no hold markers
    const std::string name = "scaled-" + std::to_string(static_cast<int>(at * 100)) + "-vu";
    e.play(0.12, 160);
    const Image shown = e.shoot(name);
    e.play(0.0, 200);
    const Image rest = e.shoot(name + "-rest");
    e.play(1.0, 120);
    const Image full = e.shoot(name + "-full");
    for (int ch = 0; ch < 2; ++ch) {
      const CRect view(origin[ch] * at, 18 * at, (origin[ch] + g.width) * at, (18 + g.height) * at);
      // The needle runs through the pivot pixel's centre; device pixel
      // centres lie half a device pixel in.
      const CPoint pivot((origin[ch] + g.pivotX + 0.5) * at - 0.5,
                         (18 + g.pivotY + 0.5) * at - 0.5);
      const NeedleFind n = findNeedle(shown, {&rest, &full}, view, pivot);
      EXPECT_GT(n.pixels, 40 * at) << "channel " << ch << " at " << at;
      degrees[pass][ch] = n.degrees;
    }
  }
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_TRUE(degrees[0][ch] > 50 && degrees[0][ch] < 130) << degrees[0][ch];
    EXPECT_NEAR(degrees[1][ch], degrees[0][ch], 0.3) << "channel " << ch;
  }
}

TEST_P(ScaledEditor, ClicksDragsWheelAndTypingLandOnTheirControls) {
  const double s = GetParam();
  ScaledInstance e(s);
  auto at = [s](double v) { return scaled(v, s); };
  // The meter selector's arrows: right steps on, left back.
  e.session->click(at(334), at(155));
  EXPECT_EQ(0.5f, e.last(params::kMeter));
  e.session->click(at(205), at(155));
  EXPECT_EQ(0.0f, e.last(params::kMeter));
  // Its middle opens the VU meter's back panel, whose reference knob takes
  // a drag: 40 pixels right is a fifth of its 200-pixel range. A click on
  // the panel's bare background closes it (the strips below take clicks
  // only then).
  const int32_t knob = 84;
  e.session->click(at(270), at(155));
  e.plugin->setParameter(knob, 0.3f);
  e.session->idleFor(50);
  e.session->drag(at(126), at(55), at(166), at(55));
  EXPECT_NEAR(0.5f, e.plugin->getParameter(knob), 0.011f);
  e.session->click(at(315), at(118));
  e.session->idleFor(50);

  // Both strips open, as the strips' own runs have them.
  for (int32_t i : {params::kProcess, params::kStrips, params::kShowFlt, params::kShowLbl})
    e.plugin->setParameter(i, 1.0f);
  e.plugin->setParameter(params::kHPFreq, 0.5f);
  e.session->idleFor(60);
  // The high-pass on/off button.
  const float stat = e.plugin->getParameter(params::kHPStat);
  e.session->click(at(34), at(195));
  EXPECT_NE(stat, e.plugin->getParameter(params::kHPStat));
  EXPECT_EQ(e.last(params::kHPStat), e.plugin->getParameter(params::kHPStat));
  // The slope switch's wheel.
  const float slope = e.plugin->getParameter(params::kHPSlope);
  e.session->wheel(at(237), at(189), 1);
  EXPECT_NE(slope, e.plugin->getParameter(params::kHPSlope));
  // The frequency handle: 29 of its 143 pixels in the frame's own pixels.
  e.session->drag(at(139), at(195), at(168), at(195), 20);
  EXPECT_NEAR(e.last(params::kHPFreq), 0.5f + 29.0f / 143.0f, 0.006f);
  // The readout over the handle at its left end takes a typed frequency.
  e.plugin->setParameter(params::kHPFreq, 0.0f);
  e.session->idleFor(50);
  e.session->click(at(66), at(176));
  e.session->idleFor(50);
  e.session->typeText("1k");
  ASSERT_TRUE(e.session->pressKey("Return"));
  e.session->idleFor(50);
  EXPECT_NEAR(e.last(params::kHPFreq), std::log(50.0f) / std::log(100.0f), 1e-5f);
  e.shoot("scaled-" + std::to_string(static_cast<int>(s * 100)) + "-filters");
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledEditor, ::testing::Values(1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& param) {
                           return "x" + std::to_string(static_cast<int>(param.param * 100));
                         });

#ifndef _WIN32
using ScaleMenu = ScaledEditor;

TEST_F(ScaleMenu, ARightClickOnTheBackgroundChoosesASizeForEveryInstance) {
  ScaledInstance e(2.0);
  ASSERT_EQ(std::make_pair(1172, 390), e.windowSize());
  // The top bar's free field is background. Escape and a click elsewhere
  // close the menu without a choice.
  e.session->click(700, 20, vsthost::EditorWindow::kRight);
  e.session->pressKey("Escape");
  e.session->idleFor(50);
  e.session->click(700, 20, vsthost::EditorWindow::kRight);
  e.session->click(100, 300);
  e.session->idleFor(50);
  EXPECT_EQ(std::make_pair(1172, 390), e.windowSize());
  EXPECT_TRUE(e.plugin->windowSizes().empty());

  // Auto, 100 %, 125 %: three steps down.
  e.session->click(700, 20, vsthost::EditorWindow::kRight);
  for (int i = 0; i < 3; ++i) e.session->pressKey("Down");
  e.session->pressKey("Return");
  e.session->idleFor(60);
  EXPECT_EQ(std::make_pair(733, 244), e.lastRequest());
  EXPECT_EQ(std::make_pair(733, 244), e.windowSize());
  {
    ScaledInstance later(2.0);
    EXPECT_EQ(std::make_pair(733, 244), later.windowSize()) << "the choice wins over the host";
  }

  // With the mouse: Auto, the first item, goes back to the host's scale.
  e.session->click(400, 12, vsthost::EditorWindow::kRight);
  const double s = 1.25;
  e.session->click(400 + scaled(30, s), 12 + scaled(4 + 10, s));
  e.session->idleFor(60);
  EXPECT_EQ(std::make_pair(1172, 390), e.lastRequest());
  EXPECT_EQ(std::make_pair(1172, 390), e.windowSize());
}

// The desktop's scale where the host gives none: Xft.dpi from the display's
// resources (as `xrdb -merge` sets them), else GDK_SCALE.
using ScaleSources = ScaledEditor;

TEST_F(ScaleSources, WithoutAHintTheDesktopsScaleSizesTheWindow) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, display);
  const Atom resources = XInternAtom(display, "RESOURCE_MANAGER", False);
  auto setResources = [&](const std::string& text) {
    XChangeProperty(display, DefaultRootWindow(display), resources, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.c_str()),
                    static_cast<int>(text.size()));
    XSync(display, False);
  };
  setResources("Xft.antialias:\t1\nXft.dpi:\t144\n");
  {
    ScaledInstance e(0);
    EXPECT_EQ(std::make_pair(879, 293), e.windowSize());
  }
  {
    ScaledInstance e(2.0);
    EXPECT_EQ(std::make_pair(1172, 390), e.windowSize()) << "the host's hint comes first";
  }
  XDeleteProperty(display, DefaultRootWindow(display), resources);
  XSync(display, False);
  setenv("GDK_SCALE", "2", 1);
  {
    ScaledInstance e(0);
    EXPECT_EQ(std::make_pair(1172, 390), e.windowSize());
  }
  unsetenv("GDK_SCALE");
  {
    ScaledInstance e(0);
    EXPECT_EQ(std::make_pair(586, 195), e.windowSize());
  }
  XCloseDisplay(display);
}
#else
// The system's scale where the host gives none: the window follows a move
// to a screen of another DPI, as the host's window passes it on.
using ScaleSources = ScaledEditor;

TEST_F(ScaleSources, ADpiChangeResizesTheEditorThroughTheHost) {
  const struct {
    double hint;
    WORD dpi;
    std::pair<int, int> expected;
  } rows[] = {
      {0, 144, {879, 293}}, {0, 192, {1172, 390}}, {0, 96, {586, 195}}, {1.25, 192, {733, 244}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.hint << " " << row.dpi);
    ScaledInstance e(row.hint);
    const auto frame = reinterpret_cast<HWND>(e.session->window().childWindow());
    ASSERT_NE(nullptr, frame);
    RECT suggested{0, 0, row.expected.first, row.expected.second};
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    e.session->idleFor(60);
    EXPECT_EQ(row.expected, e.windowSize());
    if (row.hint == 0 && row.dpi != 96) {
      EXPECT_EQ(row.expected, e.lastRequest());
    }
  }
}

// Opening with no hint in a host that draws at the screen's DPI: the
// system's DPI is read when a process starts, so the window opens in a
// second run of this test with 144 dpi set for it.
TEST_F(ScaleSources, WithoutAHintTheScreensDpiSizesTheWindow) {
  if (std::getenv("MORVANE_DPI_CHILD") != nullptr) {
    SetProcessDPIAware();
    ScaledInstance e(0);
    EXPECT_EQ(std::make_pair(879, 293), e.windowSize());
    return;
  }
  HKEY desktop = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr,
                                           0, KEY_READ | KEY_WRITE, nullptr, &desktop, nullptr));
  DWORD old = 0;
  DWORD size = sizeof old;
  const bool hadOld = RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS;
  const DWORD dpi = 144;
  RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                 sizeof dpi);
  SetEnvironmentVariableW(L"MORVANE_DPI_CHILD", L"1");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = std::wstring(L"\"") + self +
                         L"\" --gtest_filter=ScaleSources.WithoutAHintTheScreensDpiSizesTheWindow";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &child);
  DWORD code = 1;
  if (started) {
    WaitForSingleObject(child.hProcess, 120000);
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  SetEnvironmentVariableW(L"MORVANE_DPI_CHILD", nullptr);
  if (hadOld) {
    RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old),
                   sizeof old);
  } else {
    RegDeleteValueW(desktop, L"LogPixels");
  }
  RegCloseKey(desktop);
  ASSERT_TRUE(started);
  EXPECT_EQ(0u, code) << "the run at 144 dpi failed";
}

// The size stored for every instance, in percent; 0 when none is.
int32_t storedPercent() {
  uint32_t value = 0;
  uint32_t type = 0;
  uint32_t size = 0;
  if (!registry::readValue(registry::kSettingsKey, editorscale::kValueName, &value, sizeof value,
                           &type, &size))
    return 0;
  return static_cast<int32_t>(value);
}

// A press and release of the left button at a point on the screen.
void leftClickAt(POINT p) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  INPUT input[3] = {};
  for (INPUT& i : input) i.type = INPUT_MOUSE;
  input[0].mi.dx = (p.x * 65535 + sw / 2) / (sw - 1);
  input[0].mi.dy = (p.y * 65535 + sh / 2) / (sh - 1);
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &input[0], sizeof(INPUT));
  Sleep(50);  // the menu tracks the pointer before the press
  SendInput(2, &input[1], sizeof(INPUT));
}

// Says that the menu is answered by a left click.
struct LeftClick {};

// What the open menu shows, read and answered from another thread: the menu
// runs a loop of its own on the window's. The answer is keys, or a left
// click on item `item` (from the top) or, with -1, outside the menu.
struct MenuDriver {
  MenuDriver(LeftClick, int item) : MenuDriver({}, true, item) {}
  explicit MenuDriver(std::vector<WORD> keys, bool mouse = false, int item = -1) {
    thread = std::thread([this, keys, mouse, item] {
      HWND menu = nullptr;
      for (int i = 0; i < 400 && menu == nullptr; ++i) {
        menu = FindWindowW(L"#32768", nullptr);
        if (menu == nullptr || !IsWindowVisible(menu)) {
          menu = nullptr;
          Sleep(10);
        }
      }
      if (menu == nullptr) return;
      auto* items = reinterpret_cast<HMENU>(SendMessageW(menu, 0x01E1 /* MN_GETHMENU */, 0, 0));
      count = GetMenuItemCount(items);
      for (int i = 0; i < count; ++i)
        if (GetMenuState(items, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) checked = i;
      if (mouse) {
        RECT r{};
        if (item >= 0) {
          // The item's place on the screen, as the menu lays it out.
          if (!GetMenuItemRect(nullptr, items, static_cast<UINT>(item), &r)) return;
        } else {
          // Well clear of the menu and the editor: the screen's far corner.
          r.left = r.right = GetSystemMetrics(SM_CXSCREEN) - 40;
          r.top = r.bottom = GetSystemMetrics(SM_CYSCREEN) - 40;
        }
        itemRect = r;
        leftClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        return;
      }
      for (WORD vk : keys) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = vk;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(30);
      }
    });
  }
  ~MenuDriver() {
    if (thread.joinable()) thread.join();
  }
  std::thread thread;
  int count = -1;
  int checked = -1;
  RECT itemRect{};
};

TEST_F(ScaleSources, ARightClickOnTheBackgroundChoosesASizeForEveryInstance) {
  ScaledInstance e(2.0);
  ASSERT_EQ(std::make_pair(1172, 390), e.windowSize());
  {
    MenuDriver escape({VK_ESCAPE});
    e.session->click(700, 20, vsthost::EditorWindow::kRight);
    escape.thread.join();
    EXPECT_EQ(8, escape.count);
    EXPECT_EQ(0, escape.checked) << "Auto";
  }
  e.session->idleFor(50);
  EXPECT_TRUE(e.plugin->windowSizes().empty());

  // Auto, 100 %, 125 %: three steps down.
  {
    MenuDriver choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    e.session->click(700, 20, vsthost::EditorWindow::kRight);
  }
  e.session->idleFor(60);
  EXPECT_EQ(std::make_pair(733, 244), e.lastRequest());
  EXPECT_EQ(std::make_pair(733, 244), e.windowSize());
  {
    MenuDriver look({VK_ESCAPE});
    e.session->click(400, 12, vsthost::EditorWindow::kRight);
    look.thread.join();
    EXPECT_EQ(2, look.checked) << "125 %";
  }
  {
    ScaledInstance later(2.0);
    EXPECT_EQ(std::make_pair(733, 244), later.windowSize()) << "the choice wins over the host";
  }
  registry::deleteValue(registry::kSettingsKey, editorscale::kValueName);
}

TEST_F(ScaleSources, AClickOnAMenuItemChoosesItsSizeAndAClickOutsideChoosesNothing) {
  ScaledInstance e(2.0);
  ASSERT_EQ(std::make_pair(1172, 390), e.windowSize());
  {
    MenuDriver outside(LeftClick{}, -1);
    e.session->click(700, 20, vsthost::EditorWindow::kRight);
    outside.thread.join();
    EXPECT_EQ(8, outside.count) << "the menu opened";
  }
  e.session->idleFor(50);
  EXPECT_TRUE(e.plugin->windowSizes().empty()) << "closed with no choice";
  EXPECT_EQ(0, storedPercent());
  EXPECT_EQ(nullptr, FindWindowW(L"#32768", nullptr)) << "the menu is gone";

  // Auto, 100 %, 125 %, 150 %: the fourth item.
  {
    MenuDriver choose(LeftClick{}, 3);
    e.session->click(700, 20, vsthost::EditorWindow::kRight);
    choose.thread.join();
    EXPECT_GT(choose.itemRect.bottom, choose.itemRect.top) << "the item has a place";
  }
  e.session->idleFor(60);
  EXPECT_EQ(std::make_pair(879, 293), e.lastRequest());
  EXPECT_EQ(std::make_pair(879, 293), e.windowSize());
  EXPECT_EQ(150, storedPercent());
  {
    ScaledInstance later(1.0);
    EXPECT_EQ(std::make_pair(879, 293), later.windowSize()) << "stored for the next instance";
  }
  registry::deleteValue(registry::kSettingsKey, editorscale::kValueName);
}
#endif

}  // namespace
