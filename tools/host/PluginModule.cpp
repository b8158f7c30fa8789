#include "tools/host/PluginModule.h"

#include "tools/host/FileSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace vsthost {

namespace {

const char* const kEntryNames[] = {"VSTPluginMain", "main"};

#ifdef _WIN32
std::string lastErrorText() {
  DWORD code = GetLastError();
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out = n ? fs::narrow(std::wstring(text, n)) : std::string();
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
    out.pop_back();
  return out + " (error " + std::to_string(code) + ")";
}

void* openLibrary(const std::string& path, std::string* error) {
  std::wstring wide = fs::widen(path);
  for (auto& c : wide)
    if (c == L'/') c = L'\\';
  // The altered search path (DLLs next to the plug-in are found) needs a
  // full path; Unix-style "/a/b" under Wine becomes "Z:\a\b" here.
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n > 0) {
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(wide.c_str(), n, &full[0], nullptr);
    if (n > 0 && n < full.size()) wide = full.substr(0, n);
  }
  HMODULE h = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!h && error) *error = "cannot load '" + path + "': " + lastErrorText();
  return reinterpret_cast<void*>(h);
}

void closeLibrary(void* handle) { FreeLibrary(reinterpret_cast<HMODULE>(handle)); }

vst::EntryProc findEntry(void* handle, const char* name) {
  FARPROC proc = GetProcAddress(reinterpret_cast<HMODULE>(handle), name);
  return reinterpret_cast<vst::EntryProc>(reinterpret_cast<void (*)()>(proc));
}
#else
void* openLibrary(const std::string& path, std::string* error) {
  // A name without a slash would make dlopen search the library path.
  std::string where = path.find('/') == std::string::npos ? "./" + path : path;
  void* h = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h && error) {
    const char* why = dlerror();
    *error = "cannot load '" + path + "': " + (why ? why : "unknown error");
  }
  return h;
}

void closeLibrary(void* handle) { dlclose(handle); }

// dlsym on a handle also searches the library's dependencies; an entry
// point found there belongs to another plug-in or to the C library.
vst::EntryProc findEntry(void* handle, const char* name) {
  void* sym = dlsym(handle, name);
  if (!sym) return nullptr;
  link_map* own = nullptr;
  link_map* owner = nullptr;
  Dl_info info;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
      dladdr1(sym, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || own != owner)
    return nullptr;
  return reinterpret_cast<vst::EntryProc>(sym);
}
#endif

}  // namespace

std::shared_ptr<PluginModule> PluginModule::load(const std::string& path, std::string* error) {
  if (!fs::exists(path)) {
    if (error) *error = "no such file: '" + path + "'";
    return nullptr;
  }
  void* handle = openLibrary(path, error);
  if (!handle) return nullptr;
  for (const char* name : kEntryNames) {
    if (vst::EntryProc proc = findEntry(handle, name))
      return std::shared_ptr<PluginModule>(new PluginModule(handle, proc, name, path));
  }
  closeLibrary(handle);
  if (error) *error = "'" + path + "' exports no VST 2.4 entry point (VSTPluginMain or main)";
  return nullptr;
}

PluginModule::PluginModule(void* handle, vst::EntryProc proc, std::string name, std::string file)
    : handle_(handle), entry_(proc), entryName_(std::move(name)), path_(std::move(file)) {}

PluginModule::~PluginModule() { closeLibrary(handle_); }

}  // namespace vsthost
