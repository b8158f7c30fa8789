// The built plug-in's editor in our host, as a host would drive it: real
// windows (Xvfb; Wine with Xvfb for the DLLs), real input, screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tests/gui/TestDisplay.h"
#include "tools/host/EditorCommand.h"
#include "tools/host/EditorSession.h"
#include "tools/host/HostTool.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/PluginModule.h"

namespace {

using vsthost::EditorSession;
using vsthost::EditorWindow;
using vsthost::PluginInstance;
using vsthost::PluginModule;
using vsthost::Screenshot;

// Loads the plug-in on the first call only and hands every later caller the same module; a failed
// load is reported once as a non-fatal failure and stays null, so each test's SetUp then stops at
// its own assertion.
std::shared_ptr<PluginModule> pluginModule() {
  static std::shared_ptr<PluginModule> module = [] {
    std::string error;
    auto m = PluginModule::load(MORVANE_PLUGIN_PATH, &error);
    if (m == nullptr) ADD_FAILURE() << "cannot load " << MORVANE_PLUGIN_PATH << ": " << error;
    return m;
  }();
  return module;
}

// Bytes the process has allocated and not freed, where the C library tells
// (LeakSanitizer does not see memory only a display's records point to, so
// growth is measured as well). -1 where unknown.
long heapInUse() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // uordblks is glibc's total of allocated, unfreed bytes; under AddressSanitizer this branch is
  // compiled out and -1 makes the cycle test skip its heap comparison.
  return static_cast<long>(mallinfo2().uordblks);
#else
  return -1;
#endif
}

// An exact match: sizes first, so shots of different sizes never compare equal, then every byte of
// the RGBA buffers, alpha included.
bool samePixels(const Screenshot& a, const Screenshot& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// Rows [top, bottom) hold more than one colour: something was drawn there.
bool drawn(const Screenshot& s, int top, int bottom) {
  // Each pixel's R, G and B are compared with the first pixel of row `top`, and alpha is ignored;
  // bottom must not exceed s.height. For example, drawn(first, 0, 169) checks the rows the window
  // keeps when its strips are hidden (169 in the strip table below).
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (s.rgba[(static_cast<size_t>(y) * s.width + x) * 4 + c] !=
            s.rgba[static_cast<size_t>(top) * s.width * 4 + c])
          return true;
  // No differing channel was found, so the band is a single colour; an empty range (top == bottom)
  // also ends here.
  return false;
}

// The X display is started once for the suite, while each test gets a fresh plug-in that is
// instantiated, opened and resumed; the editor session exists only in tests that call openSession.
class EditorPlugin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TestDisplay::start()) << "no X server"; }
  static void TearDownTestSuite() { TestDisplay::stop(); }

  // The plug-in is opened and resumed at 44100 Hz with 512-sample blocks before any editor call is
  // made.
  void SetUp() override {
    ASSERT_NE(nullptr, pluginModule());
    plugin_ = std::make_unique<PluginInstance>(pluginModule());
    std::string error;
    ASSERT_TRUE(plugin_->instantiate(&error)) << error;
    plugin_->open(44100.0f, 512);
    plugin_->resume();
  }
  // The session is built over *plugin_, so it is destroyed first, while the plug-in it closes
  // still exists.
  void TearDown() override {
    session_.reset();
    plugin_.reset();
  }
  // ASSERT_TRUE in a void helper returns only from this helper, so after a failed open the test
  // goes on with session_ set but not open.
  void openSession() {
    session_ = std::make_unique<EditorSession>(*plugin_);
    std::string error;
    ASSERT_TRUE(session_->open(&error)) << error;
  }
  // effEditGetRect stores a pointer to the plug-in's rectangle into r; if it leaves r null, all
  // four sides are -1, so a height computed from it comes out as -1 - -1 = 0.
  vst::ERect rect() {
    vst::ERect* r = nullptr;
    plugin_->dispatch(vst::effEditGetRect, 0, 0, &r);
    return r != nullptr ? *r : vst::ERect{-1, -1, -1, -1};
  }

  std::unique_ptr<PluginInstance> plugin_;
  std::unique_ptr<EditorSession> session_;
};

// The shot after one idle must equal the shot after ten more, so anything still unpainted after
// the first idle shows up as a difference.
TEST_F(EditorPlugin, OpensAt586x195FullyDrawnByTheFirstIdle) {
  ASSERT_NE(0, plugin_->effect()->flags & vst::effFlagsHasEditor);
  const vst::ERect before = rect();
  EXPECT_EQ(586, before.right - before.left);
  EXPECT_EQ(195, before.bottom - before.top);

  EditorWindow window;
  std::string error;
  ASSERT_TRUE(window.create(586, 195, "host", &error)) << error;
  // effEditOpen returns 1 once the editor has created its child window inside the host window's
  // parent handle.
  ASSERT_EQ(1, plugin_->dispatch(vst::effEditOpen, 0, 0, window.parentHandle()));
  EXPECT_NE(0u, window.childWindow());
  plugin_->dispatch(vst::effEditIdle);
  window.pumpEvents();
  Screenshot first;
  ASSERT_TRUE(window.screenshot(&first));
  for (int i = 0; i < 10; ++i) {
    plugin_->dispatch(vst::effEditIdle);
    window.pumpEvents();
  }
  Screenshot later;
  ASSERT_TRUE(window.screenshot(&later));
  // Any pixel that changes between the two shots means the first idle left part of the frame
  // unpainted.
  EXPECT_TRUE(samePixels(first, later)) << "the first idle left something undrawn";
  EXPECT_TRUE(drawn(first, 0, 169));
  plugin_->dispatch(vst::effEditClose);
  EXPECT_EQ(0u, window.childWindow());
  // The editor opened at the size effEditGetRect reported, so it never asked the host for a
  // resize.
  EXPECT_TRUE(plugin_->windowSizes().empty());
}

// Each row writes strips, filters and label to parameters 6, 7 and 15. The heights add up from 169
// with no strips, 26 more for strips alone (195), 40 for filters and 26 for label, e.g. 169 + 26 +
// 40 + 26 = 261. The last row repeats the second after {0,0,0}, so the layout must grow back from
// the smallest size.
TEST_F(EditorPlugin, EveryStripCombinationGivesItsHeight) {
  openSession();
  const struct {
    float strips, filters, label;
    int height;
  } rows[] = {{1, 0, 1, 221}, {1, 1, 1, 261}, {1, 1, 0, 235}, {0, 1, 0, 169},
              {0, 0, 1, 169}, {1, 0, 0, 195}, {0, 0, 0, 169}, {1, 1, 1, 261}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.strips << " " << row.filters << " " << row.label);
    plugin_->setParameter(6, row.strips);
    plugin_->setParameter(7, row.filters);
    plugin_->setParameter(15, row.label);
    // Idling gives the editor time to request the size and the host time to apply it; windowSizes
    // accumulates, so only its last entry belongs to this row.
    session_->idleFor(60);
    // Request, real window size, screenshot and effEditGetRect must all agree on the row's height.
    ASSERT_FALSE(plugin_->windowSizes().empty());
    EXPECT_EQ(586, plugin_->windowSizes().back().width);
    EXPECT_EQ(row.height, plugin_->windowSizes().back().height);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(session_->window().querySize(&w, &h));
    EXPECT_EQ(586, w);
    EXPECT_EQ(row.height, h);
    Screenshot shot;
    ASSERT_TRUE(session_->screenshot(&shot));
    EXPECT_EQ(row.height, shot.height);
    const vst::ERect r = rect();
    EXPECT_EQ(row.height, r.bottom - r.top);
  }
}

// The two click points are the selector's arrows, and lastMeter returns the newest automation
// value of index 3, or -1 when none was recorded.
TEST_F(EditorPlugin, MeterSelectorClicksSwitchPanels) {
  openSession();
  auto shoot = [&](const char* name) {
    session_->moveTo(2, 2);  // off every control: no hover pictures
    Screenshot shot;
    EXPECT_TRUE(session_->screenshot(&shot));
    // Each shot is also written as a PNG to the output directory for inspection.
    vsthost::writePng(std::string(MORVANE_TEST_OUTPUT_DIR) + "/editor-" + name + ".png", shot);
    return shot;
  };
  auto lastMeter = [&] {
    float v = -1.0f;
    for (const auto& e : plugin_->automation())
      if (e.index == 3) v = e.value;
    return v;
  };
  const Screenshot vu = shoot("vu");
  // The selector's right arrow steps VU, RMS, PPM and round; the left one back.
  session_->click(334, 155);
  // One step right from VU (0) gives RMS.
  EXPECT_EQ(0.5f, lastMeter());
  const Screenshot rms = shoot("rms");
  session_->click(334, 155);
  EXPECT_EQ(1.0f, lastMeter());
  const Screenshot ppm = shoot("ppm");
  session_->click(205, 155);
  // One step left from PPM (1.0) goes back to RMS.
  EXPECT_EQ(0.5f, lastMeter());
  EXPECT_TRUE(samePixels(rms, shoot("rms-again")));
  session_->click(334, 155);
  session_->click(334, 155);
  // Two steps right from RMS go to PPM and then wrap round to VU.
  EXPECT_EQ(0.0f, lastMeter());
  // Coming back to a panel must give the same picture, so a switch leaves nothing of the previous
  // panel on screen.
  EXPECT_TRUE(samePixels(vu, shoot("vu-again")));
  EXPECT_FALSE(samePixels(vu, rms));
  EXPECT_FALSE(samePixels(rms, ppm));
  EXPECT_FALSE(samePixels(ppm, vu));
  EXPECT_TRUE(plugin_->windowSizes().empty()) << "a meter switch resizes nothing";
  EXPECT_EQ(195, vu.height);
}

// With the editor closed, idles, parameter changes and a second effEditClose must neither request
// a size nor change the rect, which keeps 195 although strips (6) were set to 0. Parameter 6 is
// set back to 1 and the records are cleared, so the second round checks the same closed state
// after an open/close cycle.
TEST_F(EditorPlugin, IdleAndParametersWhileClosedDoNothing) {
  for (int round = 0; round < 2; ++round) {
    plugin_->dispatch(vst::effEditIdle);
    plugin_->setParameter(6, 0.0f);
    plugin_->setParameter(3, 1.0f);
    plugin_->dispatch(vst::effEditIdle);
    plugin_->dispatch(vst::effEditClose);  // closing a closed editor
    EXPECT_TRUE(plugin_->windowSizes().empty());
    EXPECT_EQ(195, rect().bottom - rect().top);
    plugin_->setParameter(6, 1.0f);
    openSession();
    session_->close();
    plugin_->clearRecords();
  }
}

// The host window is destroyed under an open editor, then a label-strip resize is triggered while
// the parent is gone; a new session afterwards must still open at the label layout, 169 + 26 + 26
// = 221.
TEST_F(EditorPlugin, SurvivesAParentDestroyedBeforeClose) {
  openSession();
  session_->window().destroy();
  plugin_->dispatch(vst::effEditIdle);
  plugin_->setParameter(15, 1.0f);  // a resize with the parent gone
  plugin_->dispatch(vst::effEditIdle);
  session_->close();
  openSession();
  session_->idleFor(50);
  int w = 0;
  int h = 0;
  ASSERT_TRUE(session_->window().querySize(&w, &h));
  EXPECT_EQ(221, h);
}

// The editor is opened and closed 2200 times in one host window, and the heap and the X server's
// resource counts are checked for growth. Every hundredth cycle writes 0 or 1 alternately to
// parameter 15 (i = 0 gives 0, i = 100 gives 1), so resizes are mixed in.
TEST_F(EditorPlugin, ManyOpenCloseCyclesLeaveNothingBehind) {
  EditorWindow window;
  std::string error;
  ASSERT_TRUE(window.create(586, 195, "host", &error)) << error;
  auto cycle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(1, plugin_->dispatch(vst::effEditOpen, 0, 0, window.parentHandle()));
      plugin_->dispatch(vst::effEditIdle);
      if (i % 100 == 0) plugin_->setParameter(15, static_cast<float>((i / 100) % 2));
      plugin_->dispatch(vst::effEditIdle);
      plugin_->dispatch(vst::effEditClose);
      window.pumpEvents();
    }
  };
  plugin_->setCallLogging(false);  // the host's own record would grow
  cycle(200);                      // caches that fill once per process (glyphs, fonts) fill now
  const long heap0 = heapInUse();
  int clients0 = 0;
  long resources0 = 0;
  // Some X servers cannot count resources; counted records whether a baseline was taken before the
  // two measured runs.
  const bool counted = TestDisplay::resourceCounts(&clients0, &resources0);
  cycle(1000);
  const long heap1 = heapInUse();
  cycle(1000);
  EXPECT_EQ(0u, window.childWindow());
  if (heap0 >= 0) {
    // A leak grows the heap in both halves alike. Slack grows once: Xlib
    // keeps the nodes of its deepest event queue so far, and a loaded
    // machine delivers more events between two pumps.
    const long first = heap1 - heap0;
    const long second = heapInUse() - heap1;
    // Only the smaller growth must stay under 16 KiB: 40000 bytes followed by 2000 passes as
    // one-time slack, while 20000 in both runs fails.
    EXPECT_LT(std::min(first, second), 16 * 1024) << "the heap grew in both runs of 1000 cycles";
    GTEST_LOG_(INFO) << "heap growth over two runs of 1000 cycles: " << first << ", " << second
                     << " bytes";
  }
  if (!counted) {
    GTEST_LOG_(INFO) << "the X server cannot count resources here: not compared";
  } else {
    int clients1 = 0;
    long resources1 = 0;
    ASSERT_TRUE(TestDisplay::resourceCounts(&clients1, &resources1));
    // Equal counts after 2000 cycles mean each close freed every X client and resource its open
    // made.
    EXPECT_EQ(clients0, clients1);
    EXPECT_EQ(resources0, resources1);
  }
}

// vsthost's editor mode as the strips' end-to-end runs use it: a host
// latency of 12 ms adopted by a double-click on the lag digits, the state
// chunk saved, and a fresh instance showing the same after loading it.
TEST_F(EditorPlugin, CommandLineHostLatencyAndChunkRoundTrip) {
  const std::string dir = MORVANE_TEST_OUTPUT_DIR;
  const std::string chunk = dir + "/editor-cli.chunk";
  std::string errors;
  // errors is overwritten on every run, so it always holds only the stderr of the most recent
  // command.
  auto run = [&errors](std::vector<std::string> args, std::string* out) {
    std::ostringstream o;
    std::ostringstream e;
    const int code = vsthost::EditorCommand::run(args, o, e);
    *out = o.str();
    errors = e.str();
    return code;
  };
  std::string out;
  // The run sets a 12 ms output latency, turns on the label strip with parameter 15, double-clicks
  // the lag digits, then saves the chunk and a screenshot.
  ASSERT_EQ(0, run({MORVANE_PLUGIN_PATH, "--rate", "48000", "--output-latency", "12", "--param",
                    "15,1", "--double-click", "554,203", "--save-chunk", chunk, "--screenshot",
                    dir + "/editor-cli-a.png"},
                   &out));
  // The output must show the latency adopted as automation of index 16, and the 221-pixel window
  // the label strip gives.
  EXPECT_NE(std::string::npos, out.find("automate 16 0.012012")) << out;
  EXPECT_NE(std::string::npos, out.find("size 586x221")) << out;
  // A fresh instance loads the saved chunk and idles before its screenshot, which must match the
  // first one byte for byte.
  ASSERT_EQ(0, run({MORVANE_PLUGIN_PATH, "--load-chunk", chunk, "--idle", "100", "--screenshot",
                    dir + "/editor-cli-b.png"},
                   &out));
  // Our plug-in answers 0 to every chunk, as many do: no note about it.
  EXPECT_EQ("", errors);
  std::ifstream a(dir + "/editor-cli-a.png", std::ios::binary);
  std::ifstream b(dir + "/editor-cli-b.png", std::ios::binary);
  const std::string pa((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string pb((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(pa.empty());
  EXPECT_EQ(pa, pb) << "the restored instance looks different";
  std::string usage;
  // A latency that is not a number must fail.
  EXPECT_NE(0, run({MORVANE_PLUGIN_PATH, "--output-latency", "soon"}, &usage));
  // Shift and Ctrl go with gestures only, each once.
  for (const char* bad :
       {"--shift-idle", "--ctrl-screenshot", "--shift-shift-drag", "--alt-click"}) {
    // Each malformed gesture prefix must fail, and stderr must name the bad action.
    EXPECT_NE(0, run({MORVANE_PLUGIN_PATH, bad, "1,1,1,1"}, &usage)) << bad;
    EXPECT_NE(std::string::npos, errors.find(std::string("bad editor action \"") + bad)) << errors;
  }
}

// ---- with audio playing in real time ----

std::vector<uint8_t> readFile(const std::string& path) {
  // A missing file reads as an empty vector, which the tests reject before comparing.
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)),
                              std::istreambuf_iterator<char>());
}

// Stdout and stderr are joined into one string, so a complaint can be found wherever it was
// printed.
int runEditor(const std::vector<std::string>& args, std::string* out) {
  std::ostringstream o;
  std::ostringstream e;
  const int code = vsthost::EditorCommand::run(args, o, e);
  *out = o.str() + e.str();
  return code;
}

// At both idle rates, two screenshots taken after further idling while audio plays must differ,
// which shows the needles moved.
TEST_F(EditorPlugin, MusicPlayingMovesTheNeedlesAtEveryIdleRate) {
  const std::string dir = MORVANE_TEST_OUTPUT_DIR;
  for (const char* hz : {"10", "100"}) {
    const std::string a = dir + "/editor-playing-" + hz + "-a.png";
    const std::string b = dir + "/editor-playing-" + hz + "-b.png";
    std::string out;
    ASSERT_EQ(0, runEditor({MORVANE_PLUGIN_PATH, "--play", "bursts:1000:-20:2", "--idle-hz", hz,
                            "--idle", "300", "--screenshot", a, "--idle", "400", "--screenshot", b},
                           &out))
        << out;
    // This line in the output shows that audio blocks were actually processed.
    EXPECT_NE(std::string::npos, out.find("audio blocks ")) << out;
    const std::vector<uint8_t> first = readFile(a);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, readFile(b)) << "the needles stood still at " << hz << " Hz";
  }
}

// Each bad value must end the run with HostTool::kUsage and name its option; for example, 0 and
// 2000 test --idle-hz from both sides, and 64.5 tests a --block that is not a whole number.
TEST_F(EditorPlugin, PlayingAndIdleOptionsAreChecked) {
  struct Case {
    std::vector<std::string> args;
    const char* complaint;
  };
  const Case cases[] = {
      {{"--idle-hz", "0"}, "bad --idle-hz"},
      {{"--idle-hz", "2000"}, "bad --idle-hz"},
      {{"--block", "0"}, "bad --block"},
      {{"--block", "64.5"}, "bad --block"},
      {{"--play", "square:1000:-6:1"}, "bad --play"},
      {{"--play", "sine:1000:-6:1", "--play-file", "x.wav"}, "bad --play-file"},
      {{"--no-editor", "--click", "1,1"}, "bad editor action"},
      {{"--no-editor", "--no-open"}, "bad --no-open"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{MORVANE_PLUGIN_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string out;
    EXPECT_EQ(vsthost::HostTool::kUsage, runEditor(args, &out)) << c.complaint;
    EXPECT_NE(std::string::npos, out.find(c.complaint)) << out;
  }
}

// open(&error, false) makes the host window without opening the editor: no effEditIdle is sent,
// but the window's own idle loop still runs and the window keeps the default 586x195.
TEST_F(EditorPlugin, WindowWithoutEditorIsMadeAndIdledButHoldsNothing) {
  session_ = std::make_unique<EditorSession>(*plugin_);
  std::string error;
  ASSERT_TRUE(session_->open(&error, false)) << error;
  session_->idleFor(50);
  EXPECT_FALSE(session_->isOpen());
  EXPECT_EQ(0u, session_->idleCalls()) << "no editor, no effEditIdle";
  EXPECT_GT(session_->idlePasses(), 1u) << "the window is idled all the same";
  EXPECT_EQ(0u, session_->window().childWindow());
  int w = 0;
  int h = 0;
  ASSERT_TRUE(session_->window().querySize(&w, &h));
  EXPECT_EQ(586, w);
  EXPECT_EQ(195, h);
  // The same session then holds the editor as usual.
  session_->close();
  ASSERT_TRUE(session_->open(&error)) << error;
  EXPECT_NE(0u, session_->window().childWindow());
  EXPECT_GT(session_->idleCalls(), 0u);
}

// "measure N ms cpu P % gui G % audio A %": P, G and A, -1 for "-".
bool readMeasure(const std::string& out, double* process, double* gui, double* audio) {
  // The first "measure " line is cut at its newline (or at the end of the output) and split into
  // words. Each label must be followed by a number and then "%", or by "-", which gives -1; e.g.
  // "cpu 3.2 % gui 1.5 % audio -" yields 3.2, 1.5 and -1.
  const size_t at = out.find("measure ");
  if (at == std::string::npos) return false;
  std::istringstream line(out.substr(at, out.find('\n', at) - at));
  std::vector<std::string> words{std::istream_iterator<std::string>(line),
                                 std::istream_iterator<std::string>()};
  const std::pair<const char*, double*> fields[] = {
      {"cpu", process}, {"gui", gui}, {"audio", audio}};
  for (const auto& f : fields) {
    const auto it = std::find(words.begin(), words.end(), f.first);
    if (it == words.end() || it + 1 == words.end()) return false;
    if (it[1] == "-") {
      *f.second = -1.0;
      continue;
    }
    size_t used = 0;
    *f.second = std::stod(it[1], &used);
    if (used != it[1].size() || it + 2 == words.end() || it[2] != "%") return false;
  }
  return true;
}

// The audio reading must be -1 only in the case with nothing playing, whether the editor is open,
// unopened or absent.
TEST_F(EditorPlugin, MeasureTellsTheWindowsThreadAndTheAudioThreadApart) {
  struct Case {
    std::vector<std::string> args;
    bool plays;
  };
  const Case cases[] = {
      {{"--play", "sine:1000:-18:1"}, true},
      {{"--no-open", "--play", "sine:1000:-18:1"}, true},
      {{"--no-editor", "--play", "sine:1000:-18:1"}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{MORVANE_PLUGIN_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--measure", "500"});
    std::string out;
    ASSERT_EQ(0, runEditor(args, &out)) << out;
    double process = 0.0;
    double gui = 0.0;
    double audio = 0.0;
    ASSERT_TRUE(readMeasure(out, &process, &gui, &audio)) << out;
    EXPECT_GE(gui, 0.0) << out;
    if (c.plays)
      EXPECT_GE(audio, 0.0) << out;
    else
      EXPECT_EQ(-1.0, audio) << out;
    // Two threads of the process cannot have used more than all of it; the
    // slack is a clock tick of each clock (10 ms of 500 under Wine).
    EXPECT_LE(gui + std::max(audio, 0.0), process + 4.0) << out;
  }
}

// The first run switches to PPM while the editor is hidden and shows it again; the second sets PPM
// with the editor visible. Equal PNG bytes show that the hidden editor caught up with the change.
TEST_F(EditorPlugin, HiddenEditorIsUpToDateWhenShownAgain) {
  const std::string dir = MORVANE_TEST_OUTPUT_DIR;
  const std::string shown = dir + "/editor-shown-again.png";
  const std::string direct = dir + "/editor-ppm-direct.png";
  std::string out;
  // The meter switched while nobody could see the editor. The meter type is
  // shared by the process: each run leaves it at VU.
  ASSERT_EQ(0, runEditor({MORVANE_PLUGIN_PATH, "--hide", "--param", "3,1", "--idle", "100",
                          "--show", "--screenshot", shown, "--param", "3,0"},
                         &out))
      << out;
  ASSERT_EQ(0, runEditor({MORVANE_PLUGIN_PATH, "--param", "3,1", "--screenshot", direct, "--param",
                          "3,0"},
                         &out))
      << out;
  const std::vector<uint8_t> expected = readFile(direct);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(readFile(shown), expected);
}

}  // namespace
