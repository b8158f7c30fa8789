// The toolkit's message window in a real X server (the test runs under
// with-xvfb): how it looks, what dismisses it, and the whole way from the
// manual button to the message when the desktop has no application for the
// manual's type.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "gui/presets/CPresetSystemEditor.h"
#include "gui/toolkit/CControl.h"
#include "gui/toolkit/CMessageWindow.h"
#include "platform/AudioEffectX.h"
#include "platform/Registry.h"
#include "platform/X11WindowImage.h"
#include "tools/host/EditorWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

class MessageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X display: run under with-xvfb";
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // The viewable dialog window on screen, 0 if none within 5 s.
  Window waitForDialog() {
    const Atom typeAtom = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      Window found = 0;
      XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
      for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes a;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowAttributes(display_, children[i], &a) == 0 || a.map_state != IsViewable)
          continue;
        if (XGetWindowProperty(display_, children[i], typeAtom, 0, 1, False, XA_ATOM, &type,
                               &format, &items, &after, &data) == Success &&
            data != nullptr) {
          if (items == 1 && *reinterpret_cast<Atom*>(data) == dialog) found = children[i];
          XFree(data);
        }
      }
      if (children != nullptr) XFree(children);
      // Ready once it has the keyboard focus (it takes it when mapped).
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(display_, &focus, &revert);
      if (found != 0 && focus == found) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  std::string title(Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(display_, w, &name) != 0 && name != nullptr) {
      out = name;
      XFree(name);
    }
    return out;
  }

  vsthost::Screenshot shoot(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    vsthost::Screenshot shot;
    XImage* image = settledWindowImage(display_, w, 0, 0, static_cast<unsigned>(a.width),
                                       static_cast<unsigned>(a.height));
    if (image == nullptr) return shot;
    shot.width = a.width;
    shot.height = a.height;
    shot.rgba.resize(static_cast<size_t>(a.width) * a.height * 4);
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);  // 24-bit TrueColor
        uint8_t* o = shot.rgba.data() + (static_cast<size_t>(y) * a.width + x) * 4;
        o[0] = static_cast<uint8_t>(p >> 16), o[1] = static_cast<uint8_t>(p >> 8);
        o[2] = static_cast<uint8_t>(p), o[3] = 255;
      }
    }
    XDestroyImage(image);
    return shot;
  }

  void pressKey(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display_, sym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

  void clickOk(Window w) {
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    int x = 0, y = 0;
    Window child = 0;
    // The OK button: centred, 16 pixels above the bottom, 24 high.
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), a.width / 2, a.height - 28, &x,
                          &y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  static bool finishes(std::atomic<bool>& done) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!done.load() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done.load();
  }

  Display* display_ = nullptr;
};

// Counts pixels of a colour (within 8 per channel).
int count(const vsthost::Screenshot& s, uint8_t r, uint8_t g, uint8_t b) {
  int n = 0;
  for (size_t i = 0; i + 3 < s.rgba.size(); i += 4)
    n += std::abs(s.rgba[i] - r) <= 8 && std::abs(s.rgba[i + 1] - g) <= 8 &&
         std::abs(s.rgba[i + 2] - b) <= 8;
  return n;
}

TEST_F(MessageWindowTest, EnterEscapeAndOkDismissIt) {
  enum How { kReturn, kEscape, kOk, kCancelled };
  for (How how : {kReturn, kEscape, kOk, kCancelled}) {
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::thread shown([&] {
      CMessageWindow::run(nullptr, "Could not open user manual", "", &cancel);
      done = true;
    });
    const Window w = waitForDialog();
    EXPECT_NE(w, 0u) << how;
    EXPECT_EQ(CMessageWindow::openCount(), 1);
    // Any other key leaves it open.
    pressKey(XK_a);
    if (how == kReturn) pressKey(XK_Return);
    if (how == kEscape) pressKey(XK_Escape);
    if (how == kOk && w != 0) clickOk(w);
    if (how == kCancelled) cancel = true;
    EXPECT_TRUE(finishes(done)) << how;
    if (!done) cancel = true;
    shown.join();
    EXPECT_EQ(CMessageWindow::openCount(), 0);
  }
}

// The manual button with no application for the manual's type: the opener
// (a stand-in for xdg-open, found in PATH) exits with 3 and the first
// message shows in the toolkit's window.
TEST_F(MessageWindowTest, ManualWithoutApplicationShowsTheFirstMessage) {
  char tmpl[] = "/tmp/morvane-manual-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string opener = dir + "/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"" << dir << "/opened\"\nexit 3\n";
  chmod(opener.c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  registry::setStoreRoot((dir + "/registry").c_str());
  const std::u16string manual = u"/opt/ztk/Manual.xyz";
  registry::writeValue("SOFTWARE\\Orbelune\\RARORAVAZ300", "ManualPath", registry::kString,
                       manual.c_str(), static_cast<uint32_t>((manual.size() + 1) * 2));

  struct Effect : AudioEffectX {
    static intptr_t VST_CALL host(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
      return opcode == vst::audioMasterVersion ? 2400 : 0;
    }
    Effect() : AudioEffectX(&host, 1, 1) {}
    void processReplacing(float**, float**, int32_t) override {}
  };
  auto* effect = new Effect;
  auto* editor = new CPresetSystemEditor(effect);
  CControl button(CRect(0, 0, 10, 14), editor, CPresetSystemEditor::kManualTag);
  const auto before = Clock::now();
  editor->valueChanged(&button);
  // The interface thread is back at once; the opener and the message run aside.
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(200));

  const Window w = waitForDialog();
  ASSERT_NE(w, 0u);
  EXPECT_EQ(title(w), "Could not open manual file");
  const vsthost::Screenshot shot = shoot(w);
  const std::string png = std::string(MORVANE_TEST_OUTPUT_DIR) + "/message-window.png";
  ASSERT_TRUE(vsthost::writePng(png, shot));
  // Mostly the light face, with dark text and the button's blue border.
  EXPECT_GT(count(shot, 240, 240, 240), shot.width * shot.height / 2);
  EXPECT_GT(count(shot, 20, 20, 20), 100);
  EXPECT_GT(count(shot, 0, 90, 200), 150);
  pressKey(XK_Escape);
  editor->getManualLauncher().wait();
  EXPECT_EQ(CMessageWindow::openCount(), 0);
  std::string opened;
  std::getline(std::ifstream(dir + "/opened"), opened);
  EXPECT_EQ(opened, "/opt/ztk/Manual.xyz");

  delete effect;  // and its editor
  setenv("PATH", oldPath.c_str(), 1);
  registry::setStoreRoot(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
