// The one way in: hosts find VSTPluginMain (or its older name, main).
#include "platform/PluginFactory.h"
#include "platform/Vst24.h"

#ifdef _WIN32
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PLUGIN_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
  if (host == nullptr) return nullptr;
  try {
    // Asked twice on purpose: hosts have always seen two version requests at load.
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    return createPlugin(host);
  } catch (...) {
    return nullptr;
  }
}

#ifndef _WIN32
// The same function under the name older hosts look for; the .def file
// does this on Windows.
extern "C" PLUGIN_EXPORT vst::AEffect* VSTPluginMainAlias(vst::HostCallback host) asm("main");
extern "C" vst::AEffect* VSTPluginMainAlias(vst::HostCallback host) { return VSTPluginMain(host); }
#endif
