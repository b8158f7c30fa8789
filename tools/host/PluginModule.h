// A loaded plug-in library and its VST 2.4 entry point.
#pragma once

#include <memory>
#include <string>

#include "platform/Vst24.h"

namespace vsthost {

class PluginModule {
 public:
  // Loads the library at `path` (UTF-8) and looks up its entry point:
  // "VSTPluginMain", else "main". Returns null and fills `error` when the
  // file is missing, is not a loadable library, or exports neither name.
  static std::shared_ptr<PluginModule> load(const std::string& path, std::string* error);

  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  vst::EntryProc entry() const { return entry_; }
  // The exported name the entry point was found under.
  const std::string& entryName() const { return entryName_; }
  const std::string& path() const { return path_; }

 private:
  PluginModule(void* handle, vst::EntryProc proc, std::string name, std::string file);

  void* handle_;
  vst::EntryProc entry_;
  std::string entryName_;
  std::string path_;
};

}  // namespace vsthost
