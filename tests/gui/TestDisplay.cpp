/*
 * Starts a private Xvfb for the test process, reads back the display number it picks, points
 * DISPLAY at it and stops it at exit; resourceCounts asks the X-Resource extension how much the
 * server's clients hold. gServer is shared by start and stop and is positive only while a server
 * runs. Windows builds get do-nothing versions.
 */
#include "tests/gui/TestDisplay.h"

#ifndef _WIN32
#include <X11/Xlib.h>
#ifdef MORVANE_HAVE_XRES
#include <X11/extensions/XRes.h>
#endif
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
// Child process id of the server; -1 when none runs, and also after a failed fork.
pid_t gServer = -1;
}  // namespace

bool TestDisplay::start() {
  if (gServer > 0) return true;
  int fds[2];
  if (pipe(fds) != 0) return false;
  gServer = fork();
  if (gServer == 0) {
    close(fds[0]);
    // The server must not hold the caller's output pipes open after it.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-noreset",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Xvfb writes the display number and a newline to the pipe; each byte gets up to 15 s, and end
  // of file or a read error ends the loop with whatever has arrived.
  while (poll(&p, 1, 15000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  // Also reached when fork failed: the read end sees end of file, and stop returns at once because
  // gServer is -1.
  if (number.empty()) {
    stop();
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // The static guard registers stop with atexit only once, however often start succeeds.
  static const bool stopAtExit = std::atexit(stop) == 0;
  (void)stopAtExit;
  return true;
}

void TestDisplay::stop() {
  if (gServer <= 0) return;
  kill(gServer, SIGTERM);
  waitpid(gServer, nullptr, 0);
  gServer = -1;
}

#ifdef MORVANE_HAVE_XRES
bool TestDisplay::resourceCounts(int* clients, long* resources) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  int eventBase = 0;
  int errorBase = 0;
  bool ok = XResQueryExtension(d, &eventBase, &errorBase) != 0;
  XResClient* list = nullptr;
  int count = 0;
  long total = 0;
  if (ok && XResQueryClients(d, &count, &list) != 0) {
    for (int i = 0; i < count; ++i) {
      int types = 0;
      XResType* byType = nullptr;
      if (XResQueryClientResources(d, list[i].resource_base, &types, &byType) == 0) continue;
      for (int t = 0; t < types; ++t) total += byType[t].count;
      XFree(byType);
    }
    XFree(list);
  } else {
    ok = false;
  }
  XCloseDisplay(d);
  // Less our own connection, which holds nothing of interest.
  *clients = count - 1;
  *resources = total;
  return ok;
}
#else
bool TestDisplay::resourceCounts(int*, long*) { return false; }
#endif

#else

bool TestDisplay::start() { return true; }
void TestDisplay::stop() {}
bool TestDisplay::resourceCounts(int*, long*) { return false; }

#endif
