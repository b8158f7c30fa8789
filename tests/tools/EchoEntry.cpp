// Entry points of the echo test plug-in. The Windows names come from a
// .def file; on Linux the exported names are set here and everything else
// stays hidden.
#include "tests/tools/EchoPlugin.h"

extern "C" vst::AEffect* VST_CALL echoEntry(vst::HostCallback host) {
  return EchoPlugin::create(host);
}

#ifndef _WIN32
#define ECHO_EXPORT __attribute__((visibility("default")))
#ifndef ECHO_MAIN_ONLY
extern "C" ECHO_EXPORT vst::AEffect* VSTPluginMain(vst::HostCallback host) {
  return echoEntry(host);
}
#endif
// Old hosts look for "main"; C++ cannot name a function that directly.
extern "C" ECHO_EXPORT vst::AEffect* echoMain(vst::HostCallback host) asm("main");
vst::AEffect* echoMain(vst::HostCallback host) { return echoEntry(host); }
#endif
