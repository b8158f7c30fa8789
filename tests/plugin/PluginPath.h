// Where the built plug-in is: the environment can point elsewhere.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tools/host/PluginInstance.h"
#include "tools/host/PluginModule.h"

inline std::string pluginPath() {
  const char* env = std::getenv("MORVANE_PLUGIN");
  return env != nullptr && env[0] != '\0' ? env : MORVANE_PLUGIN_PATH;
}

inline std::shared_ptr<vsthost::PluginModule> pluginModule() {
  static std::shared_ptr<vsthost::PluginModule> module = [] {
    std::string error;
    auto m = vsthost::PluginModule::load(pluginPath(), &error);
    if (m == nullptr) ADD_FAILURE() << "cannot load " << pluginPath() << ": " << error;
    return m;
  }();
  return module;
}

// An instance as a host would bring it up: opened, rate and block set, resumed.
inline std::unique_ptr<vsthost::PluginInstance> openInstance(float rate = 44100.0f) {
  auto module = pluginModule();
  if (module == nullptr) return nullptr;
  auto p = std::make_unique<vsthost::PluginInstance>(module);
  std::string error;
  if (!p->instantiate(&error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  p->open(rate, 512);
  p->resume();
  return p;
}
