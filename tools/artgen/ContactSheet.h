// One picture of the whole skin: every bitmap at its size, with its id, on a
// checkerboard so that transparent parts show.
#pragma once

#include <string>

class ContactSheet {
 public:
  // Reads <dir>/<id>.png for every catalogue entry; false when one is missing.
  static bool write(const std::string& bitmapDir, const std::string& outPath);
};
