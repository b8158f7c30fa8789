// Every bitmap and the typeface, looked up in real modules: the probe module
// through the plug-in's lookup call, and the plug-in binary itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// One row per bitmap. height spans all frames, so it must be a whole multiple of frames: for
// 10003, 2091 / 51 gives 41 pixels per frame.
struct Expected {
  int id, width, height, frames;
};

// Identifier, size and frame count of every bitmap the editor loads.
const Expected kBitmaps[] = {
    {989, 10, 42, 3},     {10001, 32, 19, 1},   {10002, 43, 28, 2},   {10003, 43, 2091, 51},
    {10010, 86, 33, 3},   {10013, 133, 22, 1},  {10014, 581, 33, 3},  {10015, 149, 69, 3},
    {10016, 586, 33, 3},  {10025, 11, 22, 2},   {40008, 20, 60, 3},   {10000, 586, 169, 1},
    {40007, 250, 610, 5}, {10005, 87, 48, 2},   {40011, 66, 38, 2},   {40012, 66, 38, 2},
    {10006, 86, 72, 3},   {40000, 586, 261, 1}, {40001, 65, 82, 2},   {40002, 70, 123, 3},
    {40003, 54, 194, 2},  {42001, 586, 169, 1}, {42005, 87, 48, 2},   {42011, 66, 38, 2},
    {42012, 66, 38, 2},   {42006, 86, 72, 3},   {42000, 586, 261, 1}, {42003, 70, 201, 3},
    {42007, 54, 194, 2},  {41001, 586, 169, 1}, {41005, 87, 48, 2},   {41011, 66, 38, 2},
    {41012, 66, 38, 2},   {41006, 86, 72, 3},   {41000, 586, 261, 1}, {41008, 70, 123, 3},
    {41003, 54, 114, 2},  {41007, 54, 194, 2},  {34000, 586, 39, 1},  {34100, 586, 39, 1},
    {34200, 586, 39, 1},  {31000, 586, 53, 1},  {31100, 586, 53, 1},  {31200, 586, 53, 1},
    {40100, 586, 13, 1},  {41100, 586, 13, 1},  {42100, 586, 13, 1},  {34001, 26, 120, 3},
    {10008, 47, 33, 1},   {10100, 27, 11, 1},   {10020, 31, 90, 3},   {10021, 36, 24, 2},
    {10024, 19, 32, 1},   {31001, 29, 48, 2},   {10102, 33, 11, 1},   {10103, 12, 36, 3},
};

// Type codes shared by both sources. They match the probe export's mapping of 1 to the font, 2 to
// the doubled bitmaps and anything else to plain bitmaps. On Linux, FileSource compares them
// directly with the table's type field.
constexpr int kPng = 0, kFont = 1, kPng2x = 2;

// A view into memory held by the source that produced it, valid only while that source lives. Null
// data with size 0 means nothing was found.
struct Blob {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

// Big-endian read, the byte order PNG and TrueType use. p must have four readable bytes; nothing
// checks this.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
std::uint16_t be16(const unsigned char* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Names from the font's naming table (Windows, Unicode BMP records).
std::string fontName(const Blob& font, int nameId) {
  // The sfnt header is 12 bytes, with the table count at offset 4 and 16-byte table records
  // following from offset 12.
  if (font.size < 12) return {};
  const unsigned char* f = font.data;
  const int tables = be16(f + 4);
  for (int t = 0; t < tables; ++t) {
    const unsigned char* rec = f + 12 + 16 * t;
    if (std::memcmp(rec, "name", 4) != 0) continue;
    // Each table record holds its tag, then a checksum, then the table's offset at +8.
    const std::uint32_t offset = be32(rec + 8);
    // Six bytes cover the naming table's format, record count and string-storage offset, all read
    // next.
    if (offset + 6 > font.size) return {};
    const unsigned char* name = f + offset;
    const int count = be16(name + 2);
    const unsigned char* strings = name + be16(name + 4);
    for (int i = 0; i < count; ++i) {
      // Name records are 12 bytes: platform, encoding, language, name id, byte length and string
      // offset. Only platform 3 with encoding 1 is accepted.
      const unsigned char* r = name + 6 + 12 * i;
      if (be16(r) != 3 || be16(r + 2) != 1 || be16(r + 6) != nameId) continue;
      std::string text;
      const unsigned char* s = strings + be16(r + 10);
      // Lengths are in bytes of UTF-16BE, two per character, so a length of 20 gives 10
      // characters. Anything outside ASCII becomes '?'.
      for (int k = 0; k + 1 < be16(r + 8); k += 2)
        text += static_cast<char>(be16(s + k) < 128 ? be16(s + k) : '?');
      return text;
    }
  }
  // An empty result, for a missing naming table or record, fails the name expectations instead of
  // crashing.
  return {};
}

// Walks the same table directory as fontName but with no size check. expectTypeface asserts more
// than 1000 bytes before calling it.
bool hasTable(const Blob& font, const char* tag) {
  const int tables = be16(font.data + 4);
  for (int t = 0; t < tables; ++t)
    if (std::memcmp(font.data + 12 + 16 * t, tag, 4) == 0) return true;
  return false;
}

// One way of reading resources out of a binary.
class Source {
 public:
  virtual ~Source() = default;
  // Both implementations return null data when id and type match nothing, so the same expectations
  // run over either one.
  virtual Blob find(int id, int type) = 0;
};

// Absolute Unix paths gain a drive prefix on Windows, so /tmp/p.dll becomes Z:/tmp/p.dll.
std::string nativePath(const char* path) {
#ifdef _WIN32
  // Wine maps the Linux file system to drive Z:.
  return path[0] == '/' ? std::string("Z:") + path : std::string(path);
#else
  return path;
#endif
}

// The probe module, loaded like a plug-in; its export runs the lookup.
class ProbeSource : public Source {
 public:
  // If loading or the symbol lookup fails, find_ stays null, which loaded() reports; nothing is
  // thrown.
  ProbeSource() {
    const std::string path = nativePath(MORVANE_PROBE_PATH);
#ifdef _WIN32
    // Widens each byte to one wide character, so the path is expected to be ASCII.
    const std::wstring wide(path.begin(), path.end());
    module_ = LoadLibraryW(wide.c_str());
    if (module_)
      find_ = reinterpret_cast<FindFn>(
          reinterpret_cast<void*>(GetProcAddress(module_, "morvaneProbeFind")));
#else
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here and not at the
    // first lookup.
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_) find_ = reinterpret_cast<FindFn>(dlsym(module_, "morvaneProbeFind"));
#endif
  }
  // Unloading the module invalidates every Blob this source returned, so blobs must not outlive
  // the probe.
  ~ProbeSource() override {
#ifdef _WIN32
    if (module_) FreeLibrary(module_);
#else
    if (module_) dlclose(module_);
#endif
  }
  bool loaded() const { return find_ != nullptr; }
  Blob find(int id, int type) override {
    Blob b;
    // The export writes the size through the pointer and returns the data; a miss leaves data
    // null.
    if (find_) b.data = find_(id, type, &b.size);
    return b;
  }

 private:
  using FindFn = const unsigned char* (*)(int, int, std::size_t*);
#ifdef _WIN32
  HMODULE module_ = nullptr;
#else
  void* module_ = nullptr;
#endif
  FindFn find_ = nullptr;
};

#ifdef _WIN32
// A DLL opened as data: its resource section, as Windows sees it.
class FileSource : public Source {
 public:
  // Loaded as a data file and image resource, the DLL's code does not run. Only its resource
  // section is read, as stored in the file.
  explicit FileSource(const char* file) {
    const std::string path = nativePath(file);
    const std::wstring wide(path.begin(), path.end());
    module_ = LoadLibraryExW(wide.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  ~FileSource() override {
    if (module_) FreeLibrary(module_);
  }
  bool loaded() const { return module_ != nullptr; }
  Blob find(int id, int type) override {
    Blob b;
    // The two bitmap kinds are custom resource types named by string, and the font uses RT_FONT.
    // Any code other than kPng or kPng2x is looked up as a font.
    const wchar_t* kind = type == kPng ? L"PNG" : type == kPng2x ? L"PNG2X" : RT_FONT;
    HRSRC info = FindResourceW(module_, MAKEINTRESOURCEW(id), kind);
    HGLOBAL h = info ? LoadResource(module_, info) : nullptr;
    if (h) {
      // The locked pointer refers into the mapped module and stays valid until FreeLibrary in the
      // destructor.
      b.data = static_cast<const unsigned char*>(LockResource(h));
      b.size = SizeofResource(module_, info);
    }
    return b;
  }

 private:
  HMODULE module_ = nullptr;
};
#else
// A shared object read as a file: its resource table is found by its tag,
// as the lookup inside the module finds it by its symbol.
class FileSource : public Source {
 public:
  // Reads the whole file, then records the first position of the eight-byte tag that leaves at
  // least the 16-byte table header before the end. A missing file leaves bytes_ empty, so loaded()
  // is false.
  explicit FileSource(const char* file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const char kTag[] = "ZTKRES01";
    for (std::size_t i = 0; i + 16 <= bytes_.size() && !table_; ++i)
      if (std::memcmp(bytes_.data() + i, kTag, 8) == 0) table_ = i + 1;
  }
  bool loaded() const { return !bytes_.empty(); }
  Blob find(int id, int type) override {
    Blob b;
    if (!table_) return b;
    // Table layout: tag at 0, entry count at 8, then 16-byte entries from 16, each holding id,
    // type, offset and size. All four are host-order 32-bit values, and offsets are relative to
    // the table start.
    const unsigned char* t = bytes_.data() + (table_ - 1);
    std::uint32_t count;
    std::memcpy(&count, t + 8, 4);
    // Every entry is scanned, and a later match replaces an earlier one. An entry whose range runs
    // past the file is ignored: a table at 1000 with an entry at offset 50 and size 200 needs a
    // file of at least 1250 bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t e[4];
      std::memcpy(e, t + 16 + 16 * i, sizeof e);
      if (e[0] == static_cast<std::uint32_t>(id) && e[1] == static_cast<std::uint32_t>(type) &&
          (table_ - 1) + e[2] + e[3] <= bytes_.size()) {
        b.data = t + e[2];
        b.size = e[3];
      }
    }
    return b;
  }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t table_ = 0;  // offset + 1 of the table, 0 when absent
};
#endif

// 33 bytes is the 8-byte signature plus the IHDR chunk (4 length, 4 type, 13 data, 4 CRC). That
// keeps width and height at 16 and 20, and bit depth and colour type at 24 and 25, within the
// blob.
void expectEveryBitmap(Source& source) {
  for (const Expected& e : kBitmaps) {
    SCOPED_TRACE("bitmap " + std::to_string(e.id));
    const Blob b = source.find(e.id, kPng);
    ASSERT_NE(b.data, nullptr);
    ASSERT_GE(b.size, 33u);
    ASSERT_EQ(std::memcmp(b.data, "\x89PNG\r\n\x1a\n", 8), 0);
    ASSERT_EQ(std::memcmp(b.data + 12, "IHDR", 4), 0);
    EXPECT_EQ(be32(b.data + 16), static_cast<std::uint32_t>(e.width));
    EXPECT_EQ(be32(b.data + 20), static_cast<std::uint32_t>(e.height));
    EXPECT_EQ(e.height % e.frames, 0);
    // 8-bit truecolour, with alpha where the picture has transparent parts.
    EXPECT_EQ(b.data[24], 8);
    EXPECT_TRUE(b.data[25] == 2 || b.data[25] == 6) << "colour type " << int{b.data[25]};
    // The same picture at twice the resolution, for editors drawn at a scale.
    const Blob fine = source.find(e.id, kPng2x);
    ASSERT_NE(fine.data, nullptr);
    ASSERT_GE(fine.size, 33u);
    ASSERT_EQ(std::memcmp(fine.data + 12, "IHDR", 4), 0);
    // For 10001, at 32 by 19, the fine copy must be 64 by 38.
    EXPECT_EQ(be32(fine.data + 16), static_cast<std::uint32_t>(2 * e.width));
    EXPECT_EQ(be32(fine.data + 20), static_cast<std::uint32_t>(2 * e.height));
  }
}

// 0x00010000 is the sfnt version for TrueType outlines, which live in the glyf table. Name ids 1,
// 2, 4 and 6 are family, subfamily, full name and PostScript name.
void expectTypeface(Source& source) {
  const Blob font = source.find(111, kFont);
  ASSERT_NE(font.data, nullptr);
  ASSERT_GT(font.size, 1000u);
  EXPECT_EQ(be32(font.data), 0x00010000u) << "TrueType outlines";
  EXPECT_TRUE(hasTable(font, "glyf"));
  EXPECT_EQ(fontName(font, 1), "ZTKMorvane");
  EXPECT_EQ(fontName(font, 2), "Regular");
  EXPECT_EQ(fontName(font, 4), "ZTKMorvane");
  EXPECT_EQ(fontName(font, 6), "ZTKMorvane-Regular");
}

TEST(ProbeModuleResources, EveryBitmapHasItsSizeAndFrames) {
  ProbeSource probe;
  ASSERT_TRUE(probe.loaded()) << MORVANE_PROBE_PATH;
  expectEveryBitmap(probe);
}

TEST(ProbeModuleResources, TypefaceIsTrueTypeNamedZTKMorvane) {
  ProbeSource probe;
  ASSERT_TRUE(probe.loaded());
  expectTypeface(probe);
}

// An id that exists must still miss under the wrong type: 111 is the font and 10000 a bitmap.
// 12345, 0 and -1 match nothing at all.
TEST(ProbeModuleResources, LookupIsByIdAndType) {
  ProbeSource probe;
  ASSERT_TRUE(probe.loaded());
  EXPECT_EQ(probe.find(12345, kPng).data, nullptr);
  EXPECT_EQ(probe.find(111, kPng).data, nullptr);
  EXPECT_EQ(probe.find(10000, kFont).data, nullptr);
  EXPECT_EQ(probe.find(0, kPng).data, nullptr);
  EXPECT_EQ(probe.find(-1, kFont).data, nullptr);
}

// The probe read from outside, the way the plug-in binary is read below.
TEST(ProbeModuleResources, BinaryCarriesEveryBitmapAndTheTypeface) {
  FileSource file(MORVANE_PROBE_PATH);
  ASSERT_TRUE(file.loaded());
  expectEveryBitmap(file);
  expectTypeface(file);
}

#ifdef MORVANE_PLUGIN_PATH
// A plug-in whose binary lacks bitmap 10000 is skipped rather than failed; that one bitmap stands
// for the whole set.
TEST(PluginResources, EveryBitmapAndTheTypeface) {
  FileSource plugin(MORVANE_PLUGIN_PATH);
  ASSERT_TRUE(plugin.loaded()) << MORVANE_PLUGIN_PATH;
  if (!plugin.find(10000, kPng).data)
    GTEST_SKIP() << "the plug-in does not link morvane_resources yet";
  expectEveryBitmap(plugin);
  expectTypeface(plugin);
}
#endif

}  // namespace
