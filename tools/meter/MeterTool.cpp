#include "tools/meter/MeterTool.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <utility>

#include "base/ParameterRanges.h"
#include "core/Templete.h"
#include "tools/meter/MeterReadout.h"
#include "tools/meter/SoundSource.h"

namespace {

intptr_t VST_CALL offlineHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst::audioMasterVersion ? 2400 : 0;
}

struct Options {
  std::string in, generate, csv;
  MeterType meter = MeterType::kVU;
  double intervalMs = 100.0;
  int block = 512;
  double rate = 48000.0;
  bool quiet = false;
  std::vector<std::pair<int, float>> sets;
};

bool parseNumber(const std::string& s, double* v) {
  char* end = nullptr;
  *v = std::strtod(s.c_str(), &end);
  return end != s.c_str() && *end == '\0' && std::isfinite(*v);
}

std::string dbText(double db) {
  if (!std::isfinite(db) || db < -99.9) return "  -inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6.1f", db);
  return buf;
}

const char* overText(double over) { return over > 0.5 ? "OVER" : over > -0.5 ? "over" : "-"; }

// Engine parameter of each meter's precise mode.
int preciseIndex(MeterType meter) {
  switch (meter) {
    case MeterType::kVU: return params::kVuPrecise;
    case MeterType::kRMS: return params::kRmsPrecise;
    case MeterType::kPPM: return params::kPpmPrecise;
  }
  return params::kPpmPrecise;
}

}  // namespace

const char* MeterTool::usage() {
  return "usage: morvane-meter (--in FILE | --generate SIGNAL) [options]\n"
         "\n"
         "Runs the meters of ZTK Morvane over audio and prints their readings, read\n"
         "exactly as the meter panels read them.\n"
         "  --in FILE            audio file (WAV and whatever libsndfile reads)\n"
         "  --generate SIGNAL    sine:FREQ:DBFS:SECONDS | noise:DBFS:SECONDS |\n"
         "                       silence:SECONDS | programme (a test programme)\n"
         "  --meter vu|rms|ppm   which meter (default vu)\n"
         "  --precise            inter-sample peak mode for the chosen meter\n"
         "  --ms                 read mid/side instead of left/right\n"
         "  --lag MS             display lag 0..999 ms\n"
         "  --set INDEX=VALUE    any parameter (0..1), engine settings 72..100 included\n"
         "  --interval MS        time between readings (default 100)\n"
         "  --block N            block size (default 512)\n"
         "  --rate HZ            sample rate of a generated signal (default 48000)\n"
         "  --csv FILE           also write every reading to FILE as CSV\n"
         "  --quiet              no table on standard output\n"
         "Levels are in dB relative to the meter's reference level (0 = reference).\n"
         "RMS (rms meter): as the RMS panel shows it, sqrt(mean square) x 1.4142, so a\n"
         "sine reads its peak level (a full-scale sine reads 0 dB at reference 0 dB).\n"
         "Over: OVER an over now, over one earlier, - none yet.\n";
}

int MeterTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "-h" || a == "--help") {
      out << usage();
      return 0;
    } else if (a == "--in" && value(&v)) {
      o.in = v;
    } else if (a == "--generate" && value(&v)) {
      o.generate = v;
    } else if (a == "--csv" && value(&v)) {
      o.csv = v;
    } else if (a == "--meter" && value(&v)) {
      if (v == "vu")
        o.meter = MeterType::kVU;
      else if (v == "rms")
        o.meter = MeterType::kRMS;
      else if (v == "ppm")
        o.meter = MeterType::kPPM;
      else {
        err << "unknown meter '" << v << "' (vu, rms or ppm)\n";
        return 2;
      }
    } else if (a == "--precise") {
      o.sets.emplace_back(-1, 1.0f);  // resolved once the meter is known
    } else if (a == "--ms") {
      o.sets.emplace_back(params::kLRMS, 1.0f);
    } else if (a == "--lag" && value(&v) && parseNumber(v, &d) && d >= 0 && d <= 999) {
      o.sets.emplace_back(params::kLagTime, ranges::lagValue(d));
    } else if (a == "--interval" && value(&v) && parseNumber(v, &d) && d > 0) {
      o.intervalMs = d;
    } else if (a == "--block" && value(&v) && parseNumber(v, &d) && d >= 1 && d <= 65536) {
      o.block = static_cast<int>(d);
    } else if (a == "--rate" && value(&v) && parseNumber(v, &d) && d >= 1000 && d <= 768000) {
      o.rate = d;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--set" && value(&v)) {
      const size_t eq = v.find('=');
      double index = 0, val = 0;
      if (eq == std::string::npos || !parseNumber(v.substr(0, eq), &index) ||
          !parseNumber(v.substr(eq + 1), &val)) {
        err << "bad --set '" << v << "' (INDEX=VALUE)\n";
        return 2;
      }
      o.sets.emplace_back(static_cast<int>(index), static_cast<float>(val));
    } else {
      err << "bad argument '" << a << "'\n" << usage();
      return 2;
    }
  }
  if (o.in.empty() == o.generate.empty()) {
    err << "give either --in FILE or --generate SIGNAL\n" << usage();
    return 2;
  }

  std::string error;
  std::unique_ptr<SoundSource> source = o.in.empty()
                                            ? SoundSource::generate(o.generate, o.rate, &error)
                                            : SoundSource::openFile(o.in, &error);
  if (source == nullptr) {
    err << error << "\n";
    return 5;
  }
  std::ofstream csv;
  if (!o.csv.empty()) {
    csv.open(o.csv);
    if (!csv) {
      err << "cannot write " << o.csv << "\n";
      return 5;
    }
    csv << "time_s,meter,left_db,left_hold_db,right_db,right_hold_db,left_rms_db,right_rms_db,"
           "left_over,right_over\n";
  }

  std::unique_ptr<Templete> effect(new Templete(offlineHost));
  effect->dispatcher(vst::effSetSampleRate, 0, 0, nullptr,
                     static_cast<float>(source->sampleRate()));
  effect->dispatcher(vst::effSetBlockSize, 0, o.block, nullptr, 0.0f);
  effect->setParameter(params::kMeter, static_cast<float>(static_cast<int>(o.meter)) * 0.5f);
  for (const auto& s : o.sets)
    effect->setParameter(s.first < 0 ? preciseIndex(o.meter) : s.first, s.second);
  effect->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);

  static const char* const kNames[] = {"VU", "RMS", "PPM"};
  const bool rms = o.meter == MeterType::kRMS;
  if (!o.quiet) {
    out << kNames[static_cast<int>(o.meter)] << " meter, " << source->sampleRate() << " Hz, "
        << (effect->getParameter(params::kLRMS) >= 0.5f ? "mid/side" : "left/right")
        << ", levels in dB relative to the reference"
        << (rms ? "; RMS as the panel shows it (sqrt(mean square) x 1.4142)" : "") << "\n";
    out << "  time    left   hold   right   hold" << (rms ? "  L rms  R rms" : "")
        << "  over L/R\n";
  }

  const bool progress =
      isatty(2) && source->totalFrames() > static_cast<int64_t>(source->sampleRate() * 30);
  std::vector<float> inL(static_cast<size_t>(o.block)), inR(inL.size()), outL(inL.size()),
      outR(inL.size());
  const double framesPerReading = o.intervalMs * 0.001 * source->sampleRate();
  double nextReading = framesPerReading;
  int64_t done = 0;
  int lastPercent = -1;
  for (;;) {
    const int32_t n = source->read(inL.data(), inR.data(), o.block);
    if (n <= 0) break;
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    effect->processReplacing(ins, outs, n);
    done += n;
    while (static_cast<double>(done) >= nextReading) {
      nextReading += framesPerReading;
      const MeterReadout r = MeterReadout::take(*effect, 1.0);
      const double t = static_cast<double>(done) / source->sampleRate();
      if (!o.quiet) {
        out << std::fixed << std::setprecision(2) << std::setw(6) << t << "  "
            << dbText(MeterReadout::toDb(r.value[0])) << " "
            << dbText(MeterReadout::toDb(r.hold[0])) << "  "
            << dbText(MeterReadout::toDb(r.value[1])) << " "
            << dbText(MeterReadout::toDb(r.hold[1]));
        if (rms)
          out << " " << dbText(MeterReadout::rmsReadingDb(r.meanSquare[0])) << " "
              << dbText(MeterReadout::rmsReadingDb(r.meanSquare[1]));
        out << "  " << overText(r.over[0]) << "/" << overText(r.over[1]) << "\n";
      }
      if (csv) {
        csv << std::setprecision(6) << t << "," << kNames[static_cast<int>(o.meter)] << ","
            << MeterReadout::toDb(r.value[0]) << "," << MeterReadout::toDb(r.hold[0]) << ","
            << MeterReadout::toDb(r.value[1]) << "," << MeterReadout::toDb(r.hold[1]) << ",";
        if (rms)
          csv << MeterReadout::rmsReadingDb(r.meanSquare[0]) << ","
              << MeterReadout::rmsReadingDb(r.meanSquare[1]);
        else
          csv << ",";
        csv << "," << r.over[0] << "," << r.over[1] << "\n";
      }
    }
    if (progress) {
      const int percent =
          static_cast<int>(100 * done / std::max<int64_t>(1, source->totalFrames()));
      if (percent != lastPercent) {
        lastPercent = percent;
        const int bar = percent * 40 / 100;
        err << "\r[" << std::string(static_cast<size_t>(bar), '#')
            << std::string(static_cast<size_t>(40 - bar), ' ') << "] " << std::setw(3) << percent
            << "%" << std::flush;
      }
    }
  }
  if (progress) err << "\n";
  effect->dispatcher(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
  return 0;
}
