/*
 * Runs the editor subcommand. It loads the plug-in module and pulls the settings that shape the
 * instance (rate, latency, block, idle rate, host scale, playback, editor mode) out of the
 * arguments, wherever they stand. It then creates, opens and resumes the instance, starts optional
 * looped playback on a RealtimePlayer, and opens the editor through an EditorSession. The
 * remaining actions run in order, each reading its value from the next argument. A bad setting or
 * action ends the run with the usage text and HostTool::kUsage, while load, instance, editor and
 * file failures each have their own exit code. At the end the session closes before the player
 * stops, and the gathered counts and reports are printed.
 */
#include "tools/host/EditorCommand.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "tools/host/EditorSession.h"
#include "tools/host/FileSystem.h"
#include "tools/host/HostTool.h"
#include "tools/host/PluginModule.h"
#include "tools/host/RealtimePlayer.h"
#include "tools/host/SignalGenerator.h"
#include "tools/host/WavFile.h"

namespace vsthost {

namespace {

// Parses exactly `count` comma-separated integers into out[0..count-1] and returns false on
// anything else. For "100,50" with count 2, stoi reads 100 (used 3), the comma moves pos to 4,
// stoi reads 50, and pos ends at 6, the full length. "100,50,7" ends at 6 of 8 and fails. stoi
// also accepts leading whitespace and a sign, and it throws on empty or out-of-range text, which
// is caught and turned into false.
bool numbers(const std::string& text, int count, int* out) {
  int n = 0;
  size_t pos = 0;
  while (n < count) {
    size_t used = 0;
    try {
      out[n++] = std::stoi(text.substr(pos), &used);
    } catch (...) {
      return false;
    }
    pos += used;
    if (n < count) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
  }
  return pos == text.size();
}

// "--shift-ctrl-drag" gives "--drag" and both modifier bits; prefixes in
// any order, each once.
std::string withoutModifiers(const std::string& action, int* modifiers) {
  *modifiers = 0;
  // Text not starting with "--" comes back unchanged and without modifiers. "--ctrl-shift-drag"
  // strips "ctrl-" and then "shift-" and returns "--drag". "--shift-shift-click" stops at the
  // repeated prefix and returns "--shift-click", which no action matches.
  if (action.compare(0, 2, "--") != 0) return action;
  std::string rest = action.substr(2);
  for (;;) {
    int bit = 0;
    size_t length = 0;
    if (rest.compare(0, 6, "shift-") == 0) {
      bit = EditorWindow::kShift;
      length = 6;
    } else if (rest.compare(0, 5, "ctrl-") == 0) {
      bit = EditorWindow::kControl;
      length = 5;
    }
    if (bit == 0 || (*modifiers & bit) != 0) break;
    *modifiers |= bit;
    rest = rest.substr(length);
  }
  return "--" + rest;
}

// True only when std::stod consumes the whole text, so "1.5x" and "" both give false.
bool number(const std::string& text, double* out) {
  size_t used = 0;
  try {
    *out = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

// What hosts that scale plug-in windows send, before opening the editor
// or while it is open.
void sendScaleFactor(PluginInstance& plugin, double factor) {
  // These are the index and value of the vendor-specific call that the usage text names. The
  // factor travels in the float opt argument.
  constexpr int32_t kPreS = 0x50726553;
  constexpr intptr_t kAeCs = 0x41654373;
  plugin.dispatch(vst::effVendorSpecific, kPreS, kAeCs, nullptr, static_cast<float>(factor));
}

}  // namespace

const char* EditorCommand::usage() {
  return "usage: vsthost editor PLUGIN [action...]\n"
         "Opens the plug-in's editor in a window (X11 or Win32), idles it every 16 ms and\n"
         "runs the actions in order; then prints the automation the plug-in reported.\n"
         "  --idle MS                 idle for MS milliseconds\n"
         "  --measure MS              idle for MS milliseconds and print the CPU share of\n"
         "                            one core this process used meanwhile, and that of\n"
         "                            the thread that idles the window and of the audio\n"
         "                            thread (- when it does not play)\n"
         "  --hide, --show            take the host window off screen and back\n"
         "  --click X,Y               left click at window coordinates\n"
         "  --right-click X,Y\n"
         "  --double-click X,Y\n"
         "  --drag X0,Y0,X1,Y1        press, move in ten steps, release\n"
         "  --wheel X,Y,NOTCHES       positive: away from the user\n"
         "  --shift-ACTION, --ctrl-ACTION, --ctrl-shift-ACTION\n"
         "                            click, right-click, double-click, drag or wheel with\n"
         "                            Shift and/or Ctrl held from the press to the release\n"
         "                            (--shift-drag 100,50,100,10, --ctrl-click 160,6)\n"
         "  --type TEXT               type UTF-8 text into the focused window\n"
         "  --key NAME                Return, Escape, Tab, BackSpace, Delete, Left, Right,\n"
         "                            Up, Down, Home or End\n"
         "  --screenshot FILE.png\n"
         "  --param INDEX,VALUE       set a parameter as the host's automation would\n"
         "  --reopen                  close the editor and open it again\n"
         "  --scale FACTOR            pass the host's scale factor for the open editor\n"
         "                            (effVendorSpecific 'PreS' 'AeCs', the factor in opt)\n"
         "  --save-chunk FILE         the plug-in's state chunk into FILE\n"
         "  --load-chunk FILE         FILE as the plug-in's state chunk\n"
         "Before the editor opens (anywhere on the line):\n"
         "  --rate HZ                 sample rate (default 44100)\n"
         "  --output-latency MS       the host's output latency (default 0)\n"
         "  --block N                 block size in frames (default 512)\n"
         "  --idle-hz HZ              idle the editor HZ times a second (1..1000)\n"
         "  --host-scale FACTOR       pass the host's scale factor before the editor opens\n"
         "  --play SIGNAL             process SIGNAL in real time on an audio thread of its\n"
         "                            own, looped, while the actions run (the signals of\n"
         "                            the process command's --generate)\n"
         "  --play-file FILE.wav      the same with a file, at the rate given by --rate\n"
         "  --no-editor               open no editor: the actions --idle and --measure\n"
         "                            only wait (what the audio alone costs)\n"
         "  --no-open                 show the window and idle it, but open no editor in\n"
         "                            it (what the host's own window and loop cost)\n";
}

// args[0] is the plug-in path. An empty list prints the usage to err as a usage error, while
// --help in that place prints it to out and succeeds.
int EditorCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] == "--help") {
    (args.empty() ? err : out) << usage();
    return args.empty() ? HostTool::kUsage : HostTool::kOk;
  }
  std::string error;
  auto module = PluginModule::load(args[0], &error);
  if (!module) {
    err << "vsthost: " << error << "\n";
    return HostTool::kNotLoadable;
  }
  // Settings that shape the instance come out of the action list first.
  std::vector<std::string> actions{args[0]};
  // These are the defaults documented in usage(). idleHz and hostScale stay 0 to mean "not given".
  double rate = 44100.0;
  double latencyMs = 0.0;
  double block = 512.0;
  double idleHz = 0.0;
  double hostScale = 0.0;
  std::string play;
  std::string playFile;
  bool withEditor = true;
  bool openEditor = true;
  // Every setting error leaves through here, printing the flag, its value and the usage text.
  auto badSetting = [&](const std::string& name, const std::string& value) {
    err << "vsthost: bad " << name << " \"" << value << "\"\n\n" << usage();
    return HostTool::kUsage;
  };
  // One pass separates settings from actions. A setting flag followed by a value consumes both.
  // Everything else, including a setting flag in last place with no value, stays in `actions`, so
  // the action loop reports it as a bad action.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool numeric =
        a == "--rate" || a == "--output-latency" || a == "--block" || a == "--idle-hz";
    if (a == "--no-editor") {
      withEditor = false;
    } else if (a == "--no-open") {
      openEditor = false;
    } else if (numeric && i + 1 < args.size()) {
      double n = 0.0;
      // All numeric settings must be >= 0. In addition, --rate must be at least 1, --block must be
      // a whole number from 1 to 65536, and --idle-hz must be from 1 to 1000; --output-latency has
      // only the lower bound.
      if (!number(args[i + 1], &n) || n < 0.0 || (a == "--rate" && n < 1.0) ||
          (a == "--block" && (n < 1.0 || n > 65536.0 || n != std::floor(n))) ||
          (a == "--idle-hz" && (n < 1.0 || n > 1000.0)))
        return badSetting(a, args[i + 1]);
      (a == "--rate" ? rate : a == "--block" ? block : a == "--idle-hz" ? idleHz : latencyMs) = n;
      ++i;
    } else if (a == "--host-scale" && i + 1 < args.size()) {
      // The negated comparison rejects zero, negative factors and NaN alike.
      if (!number(args[i + 1], &hostScale) || !(hostScale > 0.0)) return badSetting(a, args[i + 1]);
      ++i;
    } else if ((a == "--play" || a == "--play-file") && i + 1 < args.size()) {
      (a == "--play" ? play : playFile) = args[i + 1];
      ++i;
    } else {
      actions.push_back(a);
    }
  }
  // Only one playback source is allowed, and --no-open needs a window that --no-editor would not
  // make.
  if (!play.empty() && !playFile.empty()) return badSetting("--play-file", "with --play");
  if (!withEditor && !openEditor) return badSetting("--no-open", "with --no-editor");
  AudioBuffer source;
  if (!play.empty()) {
    SignalGenerator generator;
    if (!generator.parse(play, &error)) return badSetting("--play", play + "\": " + error + "\"");
    // The generated signal is rendered at the host rate in two channels.
    source = generator.render(rate, 2);
  } else if (!playFile.empty()) {
    if (!WavFile::read(playFile, &source, &error)) {
      err << "vsthost: " << error << "\n";
      return HostTool::kFileError;
    }
    // Looped as it is: the host runs at --rate whatever the file says.
    source.sampleRate = rate;
  }
  // block was checked to be a whole number from 1 to 65536, so this cast is exact.
  const int32_t blockSize = static_cast<int32_t>(block);
  PluginInstance plugin(module);
  // The latency is asked for in samples at resume.
  plugin.setOutputLatency(static_cast<intptr_t>(std::lround(latencyMs * rate / 1000.0)));
  if (!plugin.instantiate(&error)) {
    err << "vsthost: " << error << "\n";
    return HostTool::kNoInstance;
  }
  // The instance is opened with the rate and block size and resumed before either playback or the
  // editor starts.
  plugin.open(static_cast<float>(rate), blockSize);
  plugin.resume();
  // The player is built even with nothing to play. start() runs only when a source was given, and
  // its failure is reported as "nothing to play".
  RealtimePlayer player(plugin, std::move(source), blockSize);
  if ((!play.empty() || !playFile.empty()) && !player.start()) {
    err << "vsthost: nothing to play\n";
    return HostTool::kFileError;
  }
  EditorSession session(plugin);
  if (idleHz > 0.0) session.setIdleRate(idleHz);
  // --host-scale reaches the plug-in before effEditOpen, unlike --scale, which is sent while the
  // editor is open.
  if (hostScale > 0.0) sendScaleFactor(plugin, hostScale);
  // With --no-editor no session is opened at all. With --no-open the window is made but no editor
  // is put in it.
  if (withEditor && !session.open(&error, openEditor)) {
    err << "vsthost: " << error << "\n";
    return HostTool::kRefused;
  }
  // This thread idles the window; its CPU time is told apart from the audio's.
  const ThreadCpuClock guiClock = ThreadCpuClock::ofThisThread();
  // Without an editor the host only waits while the audio plays.
  auto idleFor = [&](int ms) {
    if (withEditor)
      session.idleFor(ms);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  // Each action reads the following argument as its value, and the ++i at the end of the loop
  // skips that value. --hide, --show and --reopen take no value and use continue to skip that
  // step.
  for (size_t i = 1; i < actions.size(); ++i) {
    int modifiers = 0;
    const std::string a = withoutModifiers(actions[i], &modifiers);
    const bool gesture = a == "--click" || a == "--right-click" || a == "--double-click" ||
                         a == "--drag" || a == "--wheel";
    const std::string value = i + 1 < actions.size() ? actions[i + 1] : std::string();
    int v[4] = {};
    bool ok = true;
    // Shift and Ctrl prefixes are allowed only on the five gesture actions.
    if (modifiers != 0 && !gesture) {
      ok = false;
    } else if (a == "--idle" || a == "--measure") {
      ok = numbers(value, 1, v) && v[0] >= 0;
      // The readings are taken for --idle too, but only --measure prints them.
      const auto wallStart = std::chrono::steady_clock::now();
      const double cpuStart = processCpuSeconds();
      const double guiStart = guiClock.seconds();
      const double audioStart = player.cpuSeconds();
      if (ok) idleFor(v[0]);
      if (ok && a == "--measure") {
        const double cpu = processCpuSeconds() - cpuStart;
        const double gui = guiClock.seconds() - guiStart;
        const double audioEnd = player.cpuSeconds();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Turns CPU seconds into a percentage of one core over the wall time: 0.25 s of CPU in a
        // 1.0 s window prints "25.00 %".
        auto share = [wall](double seconds) {
          char text[24];
          std::snprintf(text, sizeof text, "%.2f %%", wall > 0.0 ? 100.0 * seconds / wall : 0.0);
          return std::string(text);
        };
        // A negative start or end reading prints "-" in place of a share.
        out << "measure " << std::lround(wall * 1000.0) << " ms cpu " << share(cpu) << " gui "
            << (guiStart < 0.0 ? "-" : share(gui)) << " audio "
            << (audioStart < 0.0 || audioEnd < 0.0 ? "-" : share(audioEnd - audioStart)) << "\n"
            << std::flush;
      }
    } else if (!withEditor) {
      // Without an editor, only --idle and --measure, handled above, are accepted.
      ok = false;
    } else if (a == "--hide" || a == "--show") {
      if (a == "--hide")
        session.window().hide();
      else
        session.window().show();
      // Two idle intervals let the window system and the editor respond to the change of
      // visibility.
      session.idleFor(EditorSession::kIdleIntervalMs * 2);
      continue;  // takes no value
    } else if (a == "--click" || a == "--right-click" || a == "--double-click") {
      // Both coordinates are window coordinates. A plain click uses the left button and a right
      // click the right one, with the modifiers held throughout.
      ok = numbers(value, 2, v);
      if (ok && a == "--double-click")
        session.doubleClick(v[0], v[1], modifiers);
      else if (ok)
        session.click(v[0], v[1], a == "--click" ? EditorWindow::kLeft : EditorWindow::kRight,
                      modifiers);
    } else if (a == "--drag") {
      ok = numbers(value, 4, v);
      // Drags always use ten steps, as the usage text states.
      if (ok) session.drag(v[0], v[1], v[2], v[3], 10, modifiers);
    } else if (a == "--wheel") {
      ok = numbers(value, 3, v);
      if (ok) session.wheel(v[0], v[1], v[2], modifiers);
    } else if (a == "--type") {
      // The text may be empty but must be present as an argument.
      ok = i + 1 < actions.size();
      if (ok) session.typeText(value);
    } else if (a == "--key") {
      // An unknown key name, including a missing value, fails here after the session has already
      // idled.
      ok = session.pressKey(value);
    } else if (a == "--reopen") {
      // Reopening reuses the same session. A refusal to reopen ends the run just like a refusal at
      // the start.
      session.close();
      if (!session.open(&error, openEditor)) {
        err << "vsthost: " << error << "\n";
        return HostTool::kRefused;
      }
      continue;  // takes no value
    } else if (a == "--scale") {
      double factor = 0.0;
      // The factor must parse and be positive. It is then sent to the open editor, followed by
      // three idle intervals (48 ms in all, whatever the idle rate), so that any size request it
      // makes reaches the window through the session's idle.
      ok = number(value, &factor) && factor > 0.0;
      if (ok) {
        sendScaleFactor(plugin, factor);
        session.idleFor(EditorSession::kIdleIntervalMs * 3);
      }
    } else if (a == "--param") {
      // The value splits at the first comma. The index is read as a double and truncated to int32,
      // so "3.7,0.5" sets parameter 3 to 0.5.
      const size_t comma = value.find(',');
      double index = 0.0;
      double to = 0.0;
      ok = comma != std::string::npos && number(value.substr(0, comma), &index) &&
           number(value.substr(comma + 1), &to);
      if (ok) {
        plugin.setParameter(static_cast<int32_t>(index), static_cast<float>(to));
        session.idleFor(EditorSession::kIdleIntervalMs * 3);
      }
    } else if (a == "--save-chunk" || a == "--load-chunk") {
      ok = !value.empty();
      std::vector<uint8_t> chunk;
      if (ok && a == "--save-chunk") {
        chunk = plugin.getChunk();
        // An empty chunk counts as a failure, so nothing is written when the plug-in offers no
        // state.
        if (chunk.empty() || !fs::writeAll(value, chunk, &error)) {
          err << "vsthost: " << (chunk.empty() ? "the plug-in gave no state chunk" : error) << "\n";
          return HostTool::kFileError;
        }
      } else if (ok) {
        if (!fs::readAll(value, &chunk, &error)) {
          err << "vsthost: " << error << "\n";
          return HostTool::kFileError;
        }
        // Plug-ins commonly answer 0 to a chunk they applied: the answer says nothing.
        plugin.setChunk(chunk);
        // Three idle intervals give the editor time to show the loaded state before the next
        // action.
        session.idleFor(EditorSession::kIdleIntervalMs * 3);
      }
    } else if (a == "--screenshot") {
      ok = !value.empty();
      // The session idles before capturing, so the file shows what the editor drew last.
      if (ok && !session.saveScreenshot(value)) {
        err << "vsthost: cannot write " << value << "\n";
        return HostTool::kFileError;
      }
    } else {
      ok = false;
    }
    // The error echoes the action as typed, modifiers included, followed by its value when there
    // is one.
    if (!ok) {
      err << "vsthost: bad editor action \"" << actions[i] << (value.empty() ? "" : " " + value)
          << "\"\n\n"
          << usage();
      return HostTool::kUsage;
    }
    ++i;
  }
  // The editor closes before the audio thread stops, so playback continues through effEditClose.
  session.close();
  player.stop();
  if (player.blocks() > 0)
    out << "audio blocks " << player.blocks() << " late " << player.lateBlocks() << "\n";
  // The automation and window-size lists hold what the instance recorded from the plug-in during
  // the whole run.
  for (const auto& e : plugin.automation()) out << "automate " << e.index << " " << e.value << "\n";
  for (const auto& s : plugin.windowSizes()) out << "size " << s.width << "x" << s.height << "\n";
  out << "idle calls " << session.idleCalls() << "\n";
  out << "idle passes " << session.idlePasses() << "\n";
  return HostTool::kOk;
}

}  // namespace vsthost
