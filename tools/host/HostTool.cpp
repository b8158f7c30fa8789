/*
 * Runs one host command-line invocation. run checks the cheap inputs first (input WAV, signal
 * spec, chunk file), then loads, instantiates and opens the plug-in. It applies a state chunk and
 * the parameter settings, then hands off to info, params or process. After a successful command it
 * can save the state chunk, and it closes the plug-in. Results are printed to out_, and
 * diagnostics prefixed "vsthost:" go to err_. The helpers in the anonymous namespace turn raw
 * plug-in answers into printable text.
 */
#include "tools/host/HostTool.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/host/FileSystem.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/SignalGenerator.h"
#include "tools/host/WavFile.h"

namespace vsthost {

namespace {

// The format attribute sits on this separate declaration so GCC and Clang check every call's
// arguments against its format string.
std::string format(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));

// Results longer than 511 bytes are cut off, because vsnprintf always terminates within the
// 512-byte buffer.
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// Reads the id as four characters, highest byte first, and prints non-printable bytes as \xNN; for
// example, 0x41424344 gives "ABCD" and 0x41420001 gives "AB\x00\x01".
std::string fourChars(int32_t id) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned c = (static_cast<uint32_t>(id) >> shift) & 0xFF;
    out += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c)) : format("\\x%02X", c);
  }
  return out;
}

// Known bits are named in table order, and any bits left over are shown in hex after them. For
// example, HasEditor and IsSynth plus one unlisted bit give "HasEditor IsSynth 0x…". A zero flag
// word gives "-".
std::string flagNames(int32_t flags) {
  static const struct {
    int32_t bit;
    const char* name;
  } kNames[] = {{vst::effFlagsHasEditor, "HasEditor"},
                {vst::effFlagsCanReplacing, "CanReplacing"},
                {vst::effFlagsProgramChunks, "ProgramChunks"},
                {vst::effFlagsIsSynth, "IsSynth"},
                {vst::effFlagsNoSoundInStop, "NoSoundInStop"},
                {vst::effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
  std::string out;
  int32_t rest = flags;
  for (const auto& n : kNames) {
    if (flags & n.bit) {
      out += out.empty() ? "" : " ";
      out += n.name;
      rest &= ~n.bit;
    }
  }
  if (rest) out += format("%s0x%X", out.empty() ? "" : " ", static_cast<unsigned>(rest));
  return out.empty() ? "-" : out;
}

const char* categoryName(intptr_t category) {
  static const char* const kNames[] = {"Unknown",     "Effect",         "Synth",  "Analysis",
                                       "Mastering",   "Spacializer",    "RoomFx", "SurroundFx",
                                       "Restoration", "OfflineProcess", "Shell",  "Generator"};
  // Negative or out-of-range categories print "?" rather than index the 12-entry table.
  return category >= 0 && category < 12 ? kNames[category] : "?";
}

// The canDo strings hosts commonly ask.
const char* const kCanDoStrings[] = {"sendVstEvents",
                                     "sendVstMidiEvent",
                                     "receiveVstEvents",
                                     "receiveVstMidiEvent",
                                     "receiveVstTimeInfo",
                                     "offline",
                                     "midiProgramNames",
                                     "bypass",
                                     "1in1out",
                                     "1in2out",
                                     "2in1out",
                                     "2in2out",
                                     "2in4out",
                                     "4in2out",
                                     "4in4out",
                                     "4in8out",
                                     "8in4out",
                                     "8in8out",
                                     "plugAsChannelInsert",
                                     "plugAsSend",
                                     "mixDryWet",
                                     "noRealTime",
                                     "multipass",
                                     "metapass",
                                     "conformsToWindowRules"};

// canDo answers: positive means yes, negative means no, and 0 means unknown; the raw value is kept
// in brackets.
std::string answerWord(intptr_t a) {
  return a > 0   ? format("yes (%lld)", static_cast<long long>(a))
         : a < 0 ? format("no (%lld)", static_cast<long long>(a))
                 : std::string("don't know (0)");
}

// Only the fields whose flag bit is set are printed. The precision in each %s caps how many bytes
// are read from the fixed char arrays, so a label without a terminator stops there.
std::string propertiesText(const vst::VstParameterProperties& p) {
  std::string out;
  auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
  if (p.flags & vst::kVstParameterIsSwitch) add("switch");
  if (p.flags & vst::kVstParameterUsesIntegerMinMax)
    add(format("int[%d..%d]", p.minInteger, p.maxInteger));
  if (p.flags & vst::kVstParameterUsesIntStep)
    add(format("intStep=%d/%d", p.stepInteger, p.largeStepInteger));
  if (p.flags & vst::kVstParameterUsesFloatStep)
    add(format("step=%g/%g/%g", p.stepFloat, p.smallStepFloat, p.largeStepFloat));
  if (p.flags & vst::kVstParameterSupportsDisplayIndex)
    add(format("displayIndex=%d", p.displayIndex));
  if (p.flags & vst::kVstParameterSupportsDisplayCategory)
    add(format("category=%d:%.24s(%d)", p.category, p.categoryLabel, p.numParametersInCategory));
  if (p.flags & vst::kVstParameterCanRamp) add("canRamp");
  if (p.label[0]) add(format("label=\"%.64s\"", p.label));
  if (p.shortLabel[0]) add(format("short=\"%.8s\"", p.shortLabel));
  return out.empty() ? "-" : out;
}

// Text the plug-in wrote, or why there is none: untouched buffers hold guard bytes.
std::string shown(const StringAnswer& a) {
  // When the text is not terminated, an extent of 0 means nothing was written at all, as opposed
  // to text that was written without a terminator.
  if (a.terminated) return a.text;
  return a.extent == 0 ? "(no answer)" : "(unterminated)";
}

// NaN and infinite samples are left out of the peak and clear *finite. This only ever sets *finite
// to false, so the caller starts it at true. A peak of 0.5 gives 20·log10(0.5) ≈ -6.02 dBFS;
// silence or an empty channel gives -infinity.
double peakDb(const std::vector<float>& x, bool* finite) {
  float peak = 0.0f;
  for (float v : x) {
    if (!std::isfinite(v))
      *finite = false;
    else
      peak = std::fmax(peak, std::fabs(v));
  }
  return peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : -INFINITY;
}

}  // namespace

// Returns the code so callers can write return fail(...).
int HostTool::fail(int code, const std::string& message) {
  err_ << "vsthost: " << message << "\n";
  return code;
}

int HostTool::run(const Options& o) {
  if (o.help) {
    out_ << CommandLine::usage();
    return kOk;
  }
  // Read the audio first: a typo in a file name should not wait for a plug-in.
  AudioBuffer input;
  bool haveInput = false;
  if (o.command == "process" && !o.inPath.empty()) {
    std::string why;
    if (!WavFile::read(o.inPath, &input, &why)) return fail(kFileError, why);
    // Allows 0.5 Hz of slack: --rate 44100.2 against a 44100 Hz file passes, while --rate 48000
    // fails.
    if (o.rate > 0.0 && std::fabs(o.rate - input.sampleRate) > 0.5)
      return fail(kUsage, format("--rate %g differs from the input's %g Hz (no resampling)", o.rate,
                                 input.sampleRate));
    haveInput = true;
  }
  SignalGenerator generator;
  if (!o.generate.empty()) {
    std::string why;
    // The spec is checked even when an input file is given, although the generator is used only
    // when there is no file.
    if (!generator.parse(o.generate, &why)) return fail(kUsage, why);
  }
  std::vector<uint8_t> chunkIn;
  if (!o.loadChunk.empty()) {
    std::string why;
    if (!fs::readAll(o.loadChunk, &chunkIn, &why)) return fail(kFileError, why);
  }

  std::string why;
  std::shared_ptr<PluginModule> module = PluginModule::load(o.plugin, &why);
  if (!module) return fail(kNotLoadable, why);
  PluginInstance plugin(module);
  // Latency and call logging are set before instantiate.
  plugin.setOutputLatency(o.latency);
  plugin.setCallLogging(false);
  if (!plugin.instantiate(&why)) return fail(kNoInstance, o.plugin + ": " + why);

  // Rate comes from the input file, else from --rate, else 44100; with no file and no --rate this
  // is 44100 Hz.
  const double rate = haveInput ? input.sampleRate : o.rate > 0.0 ? o.rate : 44100.0;
  plugin.open(static_cast<float>(rate), o.block);

  // Plug-ins commonly answer 0 to a chunk they applied: the answer says nothing.
  if (!o.loadChunk.empty()) plugin.setChunk(chunkIn, o.presetChunk);
  const int32_t numParams = plugin.effect()->numParams;
  // Only warns; the out-of-range value is still sent. With 8 parameters (indices 0 to 7), index 8
  // triggers the note.
  auto noteBeyond = [&](int32_t index) {
    if (index >= numParams)
      err_ << "vsthost: note: parameter " << index << " lies beyond the plug-in's " << numParams
           << " parameters\n";
  };
  for (const auto& s : o.sets) {
    noteBeyond(s.first);
    plugin.setParameter(s.first, s.second);
  }
  // Timed changes are only checked here; process turns them into changes at exact frames.
  for (const auto& c : o.at) noteBeyond(c.index);

  int code = kOk;
  if (o.command == "info") {
    code = info(plugin, o);
  } else if (o.command == "params") {
    code = params(plugin);
  } else {
    if (!haveInput) {
      // Channels come from --channels, else from the plug-in's input count, else 1, so a plug-in
      // with no inputs still gets a mono signal.
      int channels = o.channels > 0                   ? o.channels
                     : plugin.effect()->numInputs > 0 ? plugin.effect()->numInputs
                                                      : 1;
      input = generator.render(rate, channels);
    }
    code = process(plugin, o, &input);
  }

  // The state is saved only after a successful command, so it reflects any processing and
  // parameter changes.
  if (code == kOk && !o.saveChunk.empty()) {
    std::vector<uint8_t> chunk = plugin.getChunk(o.presetChunk);
    if (chunk.empty())
      code = fail(kRefused, "the plug-in gave no state chunk");
    else if (!fs::writeAll(o.saveChunk, chunk, &why))
      code = fail(kFileError, why);
  }
  // Every path after instantiate reaches this line, because errors from here on set code instead
  // of returning.
  plugin.close();
  return code;
}

int HostTool::info(PluginInstance& plugin, const Options& o) {
  const vst::AEffect& e = *plugin.effect();
  // Keys are left-aligned in 15 columns so the values line up.
  auto line = [this](const char* key, const std::string& value) {
    out_ << format("%-15s %s\n", key, value.c_str());
  };
  line("path:", plugin.module().path());
  line("entry:", plugin.module().entryName());
  line("name:", shown(plugin.effectName()));
  line("vendor:", shown(plugin.vendorString()));
  line("product:", shown(plugin.productString()));
  line("vendor version:", std::to_string(plugin.dispatch(vst::effGetVendorVersion)));
  line("vst version:", std::to_string(plugin.dispatch(vst::effGetVstVersion)));
  line("unique id:",
       format("'%s' (0x%08X)", fourChars(e.uniqueID).c_str(), static_cast<unsigned>(e.uniqueID)));
  line("version:", std::to_string(e.version));
  line("flags:", format("0x%X %s", static_cast<unsigned>(e.flags), flagNames(e.flags).c_str()));
  line("inputs:", std::to_string(e.numInputs));
  line("outputs:", std::to_string(e.numOutputs));
  line("programs:", std::to_string(e.numPrograms));
  line("parameters:", std::to_string(e.numParams));
  line("initial delay:", std::to_string(e.initialDelay));
  intptr_t category = plugin.dispatch(vst::effGetPlugCategory);
  line("category:", format("%lld (%s)", static_cast<long long>(category), categoryName(category)));
  line("program:", shown(plugin.programName()));
  // Queries each input pin, then each output pin; a zero answer prints "(no properties)" in place
  // of the unfilled struct.
  for (Pin pin : {Pin::Input, Pin::Output}) {
    int32_t count = pin == Pin::Input ? e.numInputs : e.numOutputs;
    for (int32_t i = 0; i < count; ++i) {
      vst::VstPinProperties p;
      intptr_t r = plugin.pinProperties(pin, i, &p);
      std::string what = r ? format("\"%.64s\" flags 0x%X", p.label, static_cast<unsigned>(p.flags))
                           : std::string("(no properties)");
      out_ << format("%-6s %-8d %s\n", pin == Pin::Input ? "in" : "out", i, what.c_str());
    }
  }
  out_ << "can do:\n";
  // The common list is asked first, followed by the user's --can-do strings; a string in both
  // lists is asked twice.
  std::vector<std::string> asks(std::begin(kCanDoStrings), std::end(kCanDoStrings));
  asks.insert(asks.end(), o.canDo.begin(), o.canDo.end());
  for (const auto& s : asks)
    out_ << format("  %-22s %s\n", s.c_str(), answerWord(plugin.canDo(s)).c_str());
  return kOk;
}

int HostTool::params(PluginInstance& plugin) {
  const int32_t n = plugin.effect()->numParams;
  // The header widths match the row format below.
  out_ << format("%5s  %-24s %-10s %-16s %-9s %-4s %s\n", "index", "name", "label", "display",
                 "value", "auto", "properties");
  for (int32_t i = 0; i < n; ++i) {
    vst::VstParameterProperties props;
    // Properties are printed only when the plug-in answered nonzero; otherwise "-" is printed.
    bool haveProps = plugin.parameterProperties(i, &props) != 0;
    out_ << format("%5d  %-24s %-10s %-16s %-9.6f %-4s %s\n", i,
                   shown(plugin.parameterName(i)).c_str(), shown(plugin.parameterLabel(i)).c_str(),
                   shown(plugin.parameterDisplay(i)).c_str(),
                   static_cast<double>(plugin.getParameter(i)),
                   plugin.dispatch(vst::effCanBeAutomated, i) ? "yes" : "no",
                   haveProps ? propertiesText(props).c_str() : "-");
  }
  return kOk;
}

int HostTool::process(PluginInstance& plugin, const Options& o, const AudioBuffer* input) {
  // A missing processReplacing pointer is fatal, while a missing flag only draws a note.
  if (!plugin.effect()->processReplacing)
    return fail(kRefused, "the plug-in has no processReplacing");
  if (!(plugin.effect()->flags & vst::effFlagsCanReplacing))
    err_ << "vsthost: note: the plug-in does not set effFlagsCanReplacing\n";
  std::vector<ParameterChange> changes;
  const double seconds = static_cast<double>(input->frames()) / input->sampleRate;
  for (const TimedChange& c : o.at) {
    // Seconds are rounded to a frame: at 44100 Hz, 0.5 s is frame 22050. A frame at or past the
    // end is dropped, so a change at exactly the audio's length is never made.
    const double frame = std::round(c.seconds * input->sampleRate);
    if (frame >= static_cast<double>(input->frames())) {
      err_ << format("vsthost: note: --at %gs lies beyond the end of the audio (%g s); not made\n",
                     c.seconds, seconds);
      continue;
    }
    changes.push_back({static_cast<size_t>(frame), c.index, c.value});
  }
  // resume and suspend bracket the whole offline render.
  plugin.resume();
  AudioBuffer output = OfflineRenderer::render(plugin, *input, o.block, changes);
  plugin.suspend();

  // One flag covers every channel, so the note prints at most once.
  bool finite = true;
  out_ << format("processed %zu frames at %g Hz in blocks of %d: %zu in, %zu out\n",
                 input->frames(), input->sampleRate, o.block, input->channels.size(),
                 output.channels.size());
  for (size_t c = 0; c < output.channels.size(); ++c)
    out_ << format("out %zu peak %.2f dBFS\n", c, peakDb(output.channels[c], &finite));
  if (!finite) err_ << "vsthost: note: the output holds NaN or infinite samples\n";
  if (!o.outPath.empty()) {
    // With no output channels, nothing is written and the run fails, even though the peaks were
    // already printed.
    if (output.channels.empty()) return fail(kRefused, "the plug-in has no outputs to write");
    std::string why;
    if (!WavFile::write(o.outPath, output, o.format, &why)) return fail(kFileError, why);
  }
  return kOk;
}

}  // namespace vsthost
