// The one way in: hosts find VSTPluginMain (or its older name, main).
#include <new>

#include "core/Templete.h"
#include "platform/Vst24.h"

#ifdef MORVANE_WITH_EDITOR
#include "gui/editor/TemepleteEditor.h"
#endif

#ifdef _WIN32
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PLUGIN_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
  if (host == nullptr) return nullptr;
  try {
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    Templete* effect = new (std::nothrow) Templete(host);
    if (effect == nullptr) return nullptr;
#ifdef MORVANE_WITH_EDITOR
    // The effect owns its editor from here on; without one it simply has none.
    effect->setEditor(new (std::nothrow) TemepleteEditor(effect));
#endif
    return effect->getAeffect();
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
