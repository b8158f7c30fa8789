#include "tools/host/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vsthost {

namespace {

bool toInt(const std::string& text, long long lo, long long hi, long long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool toDouble(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(*out);
}

bool toChange(const std::string& text, int32_t* index, float* value) {
  const size_t at = text.find('=');
  long long n = 0;
  double d = 0.0;
  if (at == std::string::npos || !toInt(text.substr(0, at), 0, INT32_MAX, &n) ||
      !toDouble(text.substr(at + 1), &d))
    return false;
  *index = static_cast<int32_t>(n);
  *value = static_cast<float>(d);
  return true;
}

}  // namespace

bool CommandLine::parseTime(const std::string& text, double* seconds) {
  double scale = 1.0;
  std::string number = text;
  if (number.size() > 2 && number.compare(number.size() - 2, 2, "ms") == 0) {
    scale = 0.001;
    number.resize(number.size() - 2);
  } else if (number.size() > 1 && number.back() == 's') {
    number.pop_back();
  }
  double d = 0.0;
  if (!toDouble(number, &d) || d < 0.0) return false;
  *seconds = d * scale;
  return true;
}

const char* CommandLine::usage() {
  return "usage: vsthost PLUGIN COMMAND [options]\n"
         "\n"
         "Loads a VST 2.4 plug-in (.so or .dll), creates one instance and runs COMMAND:\n"
         "  info      name, vendor, product, versions, unique id, flags, pins, category,\n"
         "            canDo answers\n"
         "  params    index, name, label, display, value and properties of every parameter\n"
         "  process   runs audio through the effect (needs --in or --generate)\n"
         "\n"
         "Options (anywhere on the line):\n"
         "  --set INDEX=VALUE        set a parameter (0..1) before the command; repeatable\n"
         "  --at TIME INDEX=VALUE    set a parameter while processing, TIME into the audio\n"
         "                           (1.5s, 1.5 or 250ms); repeatable. The block in which\n"
         "                           TIME falls is split there, so the change takes effect\n"
         "                           from that very sample on\n"
         "  --load-chunk FILE        give the effect this state chunk before any --set\n"
         "  --save-chunk FILE        write the effect's state chunk after the command\n"
         "  --preset-chunk           use the program chunk instead of the bank chunk\n"
         "  --in FILE.wav            input audio (PCM 8/16/24/32-bit or float)\n"
         "  --generate SIGNAL        sine:FREQ:DBFS:SECONDS | noise:DBFS:SECONDS |\n"
         "                           silence:SECONDS | bursts:FREQ:DBFS:SECONDS (noise:\n"
         "                           white, peak at DBFS, repeatable; bursts: notes of the\n"
         "                           tone every 250 ms, up to DBFS, dying away)\n"
         "  --out FILE.wav           output audio; without it process only prints levels\n"
         "  --format pcm16|pcm24|float   output sample format (default float)\n"
         "  --rate HZ                sample rate (default: the input's, else 44100)\n"
         "  --block N                block size in frames (default 512)\n"
         "  --channels N             channels of a generated signal (default: effect inputs)\n"
         "  --latency SAMPLES        output latency the host reports (default 0)\n"
         "  --can-do TEXT            also ask the effect this canDo string (info); repeatable\n"
         "  -h, --help               this text\n"
         "\n"
         "A mono input feeds every effect input. Setup order: effOpen, sample rate, block\n"
         "size, --load-chunk, --set, command, --save-chunk, effClose.\n"
         "\n"
         "Exit status: 0 success, 2 usage error, 3 plug-in not loadable (missing file, not\n"
         "a library, no VSTPluginMain/main), 4 the plug-in created no instance, 5 audio or\n"
         "chunk file error, 6 the plug-in refused a request (e.g. gave no chunk).\n";
}

bool CommandLine::parse(const std::vector<std::string>& args, Options* o, std::string* error) {
  *o = Options();
  std::vector<std::string> positional;
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h" || arg == "--help") {
      o->help = true;
      continue;
    }
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--preset-chunk") {
      o->presetChunk = true;
      continue;
    }
    std::string value;
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.erase(eq);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return fail("option " + arg + " needs a value");
    }
    long long n = 0;
    if (arg == "--set") {
      int32_t index = 0;
      float v = 0.0f;
      if (!toChange(value, &index, &v)) return fail("--set needs INDEX=VALUE, got '" + value + "'");
      o->sets.emplace_back(index, v);
    } else if (arg == "--at") {
      TimedChange c{};
      if (!parseTime(value, &c.seconds))
        return fail("--at needs a time (1.5s, 1.5 or 250ms), got '" + value + "'");
      if (i + 1 >= args.size() || !toChange(args[i + 1], &c.index, &c.value))
        return fail("--at " + value + " needs INDEX=VALUE after the time");
      ++i;
      o->at.push_back(c);
    } else if (arg == "--load-chunk") {
      o->loadChunk = value;
    } else if (arg == "--save-chunk") {
      o->saveChunk = value;
    } else if (arg == "--in") {
      o->inPath = value;
    } else if (arg == "--out") {
      o->outPath = value;
    } else if (arg == "--generate") {
      o->generate = value;
    } else if (arg == "--format") {
      if (!WavFile::parseFormat(value, &o->format))
        return fail("--format must be pcm16, pcm24 or float");
    } else if (arg == "--rate") {
      if (!toDouble(value, &o->rate) || o->rate < 1000.0 || o->rate > 1536000.0)
        return fail("--rate must be a sample rate in Hz (1000..1536000)");
    } else if (arg == "--block") {
      if (!toInt(value, 1, 1 << 20, &n)) return fail("--block must be 1..1048576 frames");
      o->block = static_cast<int32_t>(n);
    } else if (arg == "--channels") {
      if (!toInt(value, 1, 64, &n)) return fail("--channels must be 1..64");
      o->channels = static_cast<int>(n);
    } else if (arg == "--latency") {
      if (!toInt(value, 0, INT32_MAX, &n)) return fail("--latency must be a sample count");
      o->latency = static_cast<intptr_t>(n);
    } else if (arg == "--can-do") {
      o->canDo.push_back(value);
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (o->help) return true;
  if (positional.size() != 2)
    return fail(positional.empty()       ? "no plug-in given"
                : positional.size() == 1 ? "no command given"
                                         : "too many arguments");
  o->plugin = positional[0];
  o->command = positional[1];
  if (o->command != "info" && o->command != "params" && o->command != "process")
    return fail("unknown command '" + o->command + "'");
  bool audioOptions = !o->inPath.empty() || !o->generate.empty() || !o->outPath.empty();
  if (o->command != "process" && (audioOptions || !o->at.empty()))
    return fail("--in, --generate, --out and --at belong to the process command");
  if (o->command == "process" && o->inPath.empty() == o->generate.empty())
    return fail("process needs exactly one of --in and --generate");
  return true;
}

}  // namespace vsthost
