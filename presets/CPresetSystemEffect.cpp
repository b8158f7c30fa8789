#include "presets/CPresetSystemEffect.h"

#include <cstring>

CPresetSystemEffect::CPresetSystemEffect(vst::HostCallback audioMaster, int32_t numPrograms,
                                         int32_t numParams)
    : AudioEffectX(audioMaster, numPrograms, numParams) {
  std::memset(records_, 0, sizeof records_);
}

void CPresetSystemEffect::setProgramName(char* name) {
  if (name == nullptr) return;
  // Never read past the 24 bytes a host must provide.
  size_t n = 0;
  while (n < static_cast<size_t>(kNameBytes) && name[n] != '\0') ++n;
  if (n > static_cast<size_t>(kNameBytes - 1)) n = kNameBytes - 1;
  char* dst = records_[0].name;
  std::memset(dst, 0, kNameBytes);
  std::memcpy(dst, name, n);
}

void CPresetSystemEffect::getProgramName(char* name) {
  if (name == nullptr) return;
  std::memcpy(name, records_[0].name, kNameBytes);
}

bool CPresetSystemEffect::getProgramNameIndexed(int32_t category, int32_t index, char* text) {
  if (text == nullptr || index < 0 || index >= kRecordCount) return false;
  std::memcpy(text, records_[index].name, kNameBytes);
  return true;
}
