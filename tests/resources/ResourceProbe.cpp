// A module built like the plug-in, carrying the resources, whose one export
// runs the lookup from inside it: the test loads it as a host loads the
// plug-in and so checks that the lookup reads the module's own resources.
#include <cstddef>

#include "resources/EmbeddedResource.h"

#ifdef _WIN32
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

PROBE_EXPORT const unsigned char* morvaneProbeFind(int id, int type, std::size_t* size) {
  const EmbeddedResource::Blob b = EmbeddedResource::find(id, type == 1   ? EmbeddedResource::kFont
                                                              : type == 2 ? EmbeddedResource::kPng2x
                                                                          : EmbeddedResource::kPng);
  *size = b.size;
  return b.data;
}
