// Linux stand-in for HKEY_CURRENT_USER: one text file per key, one value a
// line ("name<TAB>type<TAB>hex bytes"). Writers take an exclusive flock on
// the key folder's lock file and replace the file by rename, so a reader or
// a second process never sees half a file.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace registry {
namespace {

// Under the user's and each system configuration folder.
constexpr const char* kStoreFolder = "/ZTK Morvane/registry";

// One parsed line of a key file. The name keeps the case it was written with, and the type is
// whatever integer the line holds, not only the ValueType numbers.
struct Value {
  std::string name;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

// A function-local static, built on first use, so setStoreRoot on one thread and storeRoot on
// another never touch rootOverride at the same time.
std::mutex& rootMutex() {
  static std::mutex m;
  return m;
}

// Empty means no override, so storeRoot falls back to the environment.
std::string& rootOverride() {
  static std::string root;
  return root;
}

// Precedence is the override, then an absolute $XDG_CONFIG_HOME, then $HOME/.config. For example,
// with XDG_CONFIG_HOME unset and HOME=/home/u the result is "/home/u/.config/ZTK
// Morvane/registry". With no HOME it returns empty, which keyFolderUnder refuses, so only the
// system stores remain readable.
std::string storeRoot() {
  {
    std::lock_guard<std::mutex> g(rootMutex());
    // The string is copied out while the lock is held.
    if (!rootOverride().empty()) return rootOverride();
  }
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return std::string();
    base = std::string(home) + "/.config";
  }
  return base + kStoreFolder;
}

// Only the ASCII letters A–Z are folded; every other byte must match exactly.
bool equalsNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Tab separates the fields and newline ends a line, so these characters would split a value's
// line. An empty name passes here; writeValue refuses it separately.
bool validName(const char* s) {
  if (s == nullptr) return false;
  for (const char* p = s; *p; ++p)
    if (*p == '\t' || *p == '\n' || *p == '\r') return false;
  return true;
}

// Key folder under the root, one folder per path component. Refuses
// components that would climb out of the store.
bool keyFolderUnder(const std::string& root, const char* keyPath, std::string* out) {
  // Example: "SOFTWARE\\A\\B" becomes root + "/HKEY_CURRENT_USER/SOFTWARE/A/B". Empty components
  // from doubled, leading or trailing backslashes are skipped.
  if (keyPath == nullptr || keyPath[0] == '\0') return false;
  if (root.empty()) return false;
  std::string path = root + "/HKEY_CURRENT_USER";
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty()) return true;
    // A '/' inside a component would add hidden folder levels, and "." or ".." would move up or
    // stay put, so each of these fails the whole path.
    if (part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    path += "/" + part;
    part.clear();
    return true;
  };
  for (const char* p = keyPath; *p; ++p) {
    if (*p == '\\') {
      if (!flush()) return false;
    } else {
      part += *p;
    }
  }
  if (!flush()) return false;
  *out = path;
  return true;
}

bool keyFolder(const char* keyPath, std::string* out) {
  return keyFolderUnder(storeRoot(), keyPath, out);
}

// What an installed package provides for every user: the same layout under
// each folder of $XDG_CONFIG_DIRS (default /etc/xdg), first one first.
std::vector<std::string> systemRoots() {
  // Example: "/a::b:/c" yields "/a" and "/c" with the store folder appended, because empty and
  // relative entries are dropped. The loop runs while start <= size, so a last entry without a
  // trailing ':' is still read, and the loop stops once start passes the end.
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  const std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg";
  std::vector<std::string> roots;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/') roots.push_back(dir + kStoreFolder);
    start = end + 1;
  }
  return roots;
}

// Creates each prefix in turn. Searching from pos + 1 skips the leading '/'; for example "/h/u"
// tries "/h" and then "/h/u". EEXIST counts as success, and newly made folders are private to the
// user (0700).
bool makeFolders(const std::string& path) {
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = path.find('/', pos + 1);
    cur = path.substr(0, pos);
    if (cur.empty()) continue;
    if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// -1 marks a character that is not a hex digit, and parse drops the line that holds it.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each line is "name<TAB>decimal type<TAB>hex". For example "Gain\t4\t0a000000" gives type 4 with
// the bytes 0a 00 00 00. A line with fewer than two tabs, an odd or non-hex byte field, or an
// empty name is dropped; a trailing '\r' makes the hex invalid. Duplicate names are all kept, and
// lookups take the first.
std::vector<Value> parse(const std::string& text) {
  std::vector<Value> values;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t t1 = line.find('\t');
    const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;  // damaged line: skip it, keep the rest
    Value v;
    v.name = line.substr(0, t1);
    v.type =
        static_cast<uint32_t>(std::strtoul(line.substr(t1 + 1, t2 - t1 - 1).c_str(), nullptr, 10));
    const std::string hex = line.substr(t2 + 1);
    bool ok = hex.size() % 2 == 0;
    for (size_t i = 0; ok && i < hex.size(); i += 2) {
      const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
      if (hi < 0 || lo < 0)
        ok = false;
      else
        v.data.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    if (ok && !v.name.empty()) values.push_back(std::move(v));
  }
  return values;
}

// A missing or unreadable file gives empty text, which parses to no values, so an absent file
// reads as an empty key.
std::string readFile(const std::string& file) {
  std::string text;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Holds the key's lock file locked for as long as it lives.
class FolderLock {
 public:
  // The lock lives in its own ".lock" file because writers replace "values" by rename, and a lock
  // on the old file would not cover the new one. flock blocks until it is granted, and O_CLOEXEC
  // keeps child processes from inheriting the lock.
  FolderLock(const std::string& folder, int op) {
    fd_ = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && flock(fd_, op) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    // Closing the descriptor also releases the flock.
    if (fd_ >= 0) close(fd_);  // closing releases the flock
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Writes exactly the format parse reads, with lowercase hex. The data is flushed and fsynced
// before the rename, so the new "values" file is complete when it appears. On any failure the temp
// file is removed and the old file stays as it was.
bool writeAll(const std::string& folder, const std::vector<Value>& values) {
  std::string text;
  static const char* hex = "0123456789abcdef";
  for (const Value& v : values) {
    text += v.name;
    text += '\t';
    text += std::to_string(v.type);
    text += '\t';
    for (uint8_t b : v.data) {
      text += hex[b >> 4];
      text += hex[b & 15];
    }
    text += '\n';
  }
  // The temp name includes the process id, so each process writes to its own file.
  const std::string tmp = folder + "/values." + std::to_string(getpid()) + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), (folder + "/values").c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

// The order matters. The folders must exist before the lock file can be opened, and the file is
// read under the exclusive lock, so two writers cannot lose each other's changes. A change that
// returns false leaves the file untouched.
template <typename Change>
bool modify(const char* keyPath, Change change) {
  std::string folder;
  if (!keyFolder(keyPath, &folder) || !makeFolders(folder)) return false;
  FolderLock lock(folder, LOCK_EX);
  if (!lock.ok()) return false;
  std::vector<Value> values = parse(readFile(folder + "/values"));
  if (!change(values)) return false;
  return writeAll(folder, values);
}

}  // namespace

namespace {

// `locked`: the user's own store, which writers replace under the lock. The
// system store belongs to the package manager: read as it is, no lock file.
bool readFrom(const std::string& folder, bool locked, const char* valueName, void* buf,
              uint32_t bufSize, uint32_t* type, uint32_t* size) {
  // A missing key folder means the value is absent here, so readValue goes on to the system
  // stores.
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return false;
  std::vector<Value> values;
  if (!locked) {
    values = parse(readFile(folder + "/values"));
  } else {
    FolderLock lock(folder, LOCK_SH);
    if (!lock.ok()) return false;
    values = parse(readFile(folder + "/values"));
  }
  for (const Value& v : values) {
    if (!equalsNoCase(v.name, valueName)) continue;
    // Example: a stored value of 8 bytes with bufSize 4 copies 4 bytes, sets *size to 8 and
    // returns true. With a null buf only the type and size are reported.
    const uint32_t n = static_cast<uint32_t>(v.data.size());
    if (buf != nullptr && !v.data.empty())
      std::memcpy(buf, v.data.data(), n < bufSize ? n : bufSize);
    if (type != nullptr) *type = v.type;
    if (size != nullptr) *size = n;
    return true;
  }
  return false;
}

}  // namespace

bool readValue(const char* keyPath, const char* valueName, void* buf, uint32_t bufSize,
               uint32_t* type, uint32_t* size) {
  if (valueName == nullptr) return false;
  std::string folder;
  // The user's store wins whenever it holds the name, even with a different type.
  if (keyFolder(keyPath, &folder) && readFrom(folder, true, valueName, buf, bufSize, type, size))
    return true;
  // Values the user has not set come from the system-wide store.
  for (const std::string& root : systemRoots()) {
    if (keyFolderUnder(root, keyPath, &folder) &&
        readFrom(folder, false, valueName, buf, bufSize, type, size))
      return true;
  }
  return false;
}

bool writeValue(const char* keyPath, const char* valueName, uint32_t type, const void* data,
                uint32_t size) {
  // Null data is allowed only with size 0, which stores an empty value.
  if (!validName(valueName) || valueName[0] == '\0' || (data == nullptr && size != 0)) return false;
  return modify(keyPath, [&](std::vector<Value>& values) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (Value& v : values) {
      // A match keeps its stored spelling: writing "Gain" over "gain" leaves the name "gain" and
      // replaces only the type and the bytes.
      if (equalsNoCase(v.name, valueName)) {
        v.type = type;
        v.data.assign(bytes, bytes + size);
        return true;
      }
    }
    Value v;
    v.name = valueName;
    v.type = type;
    v.data.assign(bytes, bytes + size);
    values.push_back(std::move(v));
    return true;
  });
}

// Removes only the first match. Returning false when nothing matches skips the rewrite, and the
// result is true only when a value was found and the file was written.
bool deleteValue(const char* keyPath, const char* valueName) {
  if (valueName == nullptr) return false;
  bool found = false;
  const bool ok = modify(keyPath, [&](std::vector<Value>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (equalsNoCase(values[i].name, valueName)) {
        values.erase(values.begin() + static_cast<long>(i));
        found = true;
        return true;
      }
    }
    return false;
  });
  return ok && found;
}

// Only later calls see the new root; a call that has already read the root keeps the old one.
void setStoreRoot(const char* dir) {
  std::lock_guard<std::mutex> g(rootMutex());
  rootOverride() = dir != nullptr ? dir : "";
}

}  // namespace registry
#endif
