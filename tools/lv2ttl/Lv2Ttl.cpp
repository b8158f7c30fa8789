// lv2ttl DIR: writes the LV2 bundle's manifest.ttl and morvane.ttl into DIR
// from the parameter table, so the ports a host reads are the ones the
// plug-in serves.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ParameterTable.h"
#include "lv2/Lv2Ports.h"

namespace {

const char* const kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// A decimal literal that reads back as the same float.
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string controlPort(uint32_t index) {
  using lv2port::Kind;
  const lv2port::ControlPort& p = *lv2port::controlPort(index);
  std::string t = "[\n    a lv2:InputPort, lv2:ControlPort ;\n";
  t += "    lv2:index " + std::to_string(index) + " ;\n";
  t += std::string("    lv2:symbol \"") + p.symbol + "\" ;\n";
  t += std::string("    lv2:name \"") + params::kTable[index].name + "\" ;\n";
  t += "    lv2:default " + number(p.defaultValue) + " ;\n";
  t += "    lv2:minimum " + number(p.minimum) + " ;\n";
  t += "    lv2:maximum " + number(p.maximum) + " ;\n";
  switch (p.kind) {
    case Kind::kToggle: t += "    lv2:portProperty lv2:toggled ;\n"; break;
    case Kind::kChoice: t += "    lv2:portProperty lv2:integer, lv2:enumeration ;\n"; break;
    case Kind::kTrimDb:
      // 0.1 dB steps, as the effect takes them.
      t += "    units:unit units:db ;\n    pprops:rangeSteps 401 ;\n";
      break;
    case Kind::kHighPassHz:
    case Kind::kLowPassHz:
      t += "    units:unit units:hz ;\n    lv2:portProperty pprops:logarithmic ;\n";
      break;
    case Kind::kLagMs:
      t += "    units:unit units:ms ;\n    lv2:portProperty lv2:integer ;\n";
      break;
  }
  const int choices = lv2port::choiceCount(index);
  for (int c = 0; c < choices; ++c) {
    t += c == 0 ? "    lv2:scalePoint " : ", ";
    t += std::string("[ rdfs:label \"") + params::choiceText(static_cast<int32_t>(index), c) +
         "\" ; rdf:value " + number(static_cast<float>(c)) + " ]";
  }
  if (choices > 0) t += " ;\n";
  // Drop the last " ;" for the closing bracket.
  t.erase(t.size() - 3);
  t += "\n  ]";
  return t;
}

std::string audioPort(uint32_t index) {
  const bool input = index < lv2port::kOutL;
  const char* names[] = {"In L", "In R", "Out L", "Out R"};
  std::string t = "[\n    a lv2:AudioPort, ";
  t += input ? "lv2:InputPort" : "lv2:OutputPort";
  t += " ;\n    lv2:index " + std::to_string(index) + " ;\n";
  t += std::string("    lv2:symbol \"") + lv2port::audioSymbol(index) + "\" ;\n";
  t += std::string("    lv2:name \"") + names[index - lv2port::kInL] + "\"\n  ]";
  return t;
}

std::string manifest() {
  std::string t = kPrefixes;
  t += std::string("<") + lv2port::kPluginUri + ">\n    a lv2:Plugin ;\n";
  t += std::string("    lv2:binary <") + lv2port::kBinaryName + "> ;\n";
  t += "    rdfs:seeAlso <morvane.ttl> .\n\n";
  t += std::string("<") + lv2port::kUiUri + ">\n    a ui:X11UI ;\n";
  t += std::string("    ui:binary <") + lv2port::kBinaryName + "> ;\n";
  t += "    rdfs:seeAlso <morvane.ttl> .\n";
  return t;
}

std::string plugin() {
  std::string t = kPrefixes;
  t += std::string("<") + lv2port::kPluginUri + ">\n";
  t += "    a lv2:Plugin, lv2:AnalyserPlugin, doap:Project ;\n";
  t += "    doap:name \"ZTK Morvane\" ;\n";
  t += std::string("    doap:maintainer [\n    foaf:name \"Orbelune\" ;\n    foaf:homepage <") +
       lv2port::kVendorUri + ">\n  ] ;\n";
  t += "    lv2:minorVersion 30 ;\n    lv2:microVersion 4 ;\n";
  // Only the state needs it.
  t += "    lv2:optionalFeature urid:map ;\n";
  t += "    lv2:extensionData state:interface ;\n";
  t += std::string("    ui:ui <") + lv2port::kUiUri + "> ;\n";
  t += "    lv2:port ";
  for (uint32_t i = 0; i < lv2port::kPortCount; ++i) {
    if (i > 0) t += ", ";
    t += i < lv2port::kInL ? controlPort(i) : audioPort(i);
  }
  t += " .\n\n";
  // The editor: embedded in the host's window, fed from the running instance.
  t += std::string("<") + lv2port::kUiUri + ">\n    a ui:X11UI ;\n";
  t += std::string("    ui:binary <") + lv2port::kBinaryName + "> ;\n";
  // It refuses a host that gives no window to embed in, and only the idle
  // calls move the meters and take its input.
  t += "    lv2:optionalFeature ui:resize, ui:noUserResize, ui:touch, opts:options ;\n";
  t += "    lv2:requiredFeature ui:parent, ui:idleInterface,\n";
  t += "        <http://lv2plug.in/ns/ext/instance-access> ;\n";
  t += "    opts:supportedOption ui:scaleFactor ;\n";
  t += "    lv2:extensionData ui:idleInterface .\n";
  return t;
}

bool write(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv2ttl DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!write(dir + "/manifest.ttl", manifest()) || !write(dir + "/morvane.ttl", plugin())) {
    std::fprintf(stderr, "lv2ttl: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
