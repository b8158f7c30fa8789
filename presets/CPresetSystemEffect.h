// The program-name store between the VST base and the effect: one program
// that hosts can name, plus two records that stay empty.
#pragma once

#include "platform/AudioEffectX.h"

class CPresetSystemEffect : public AudioEffectX {
 public:
  static constexpr int kRecordCount = 3;
  static constexpr int kNameBytes = 24;

  CPresetSystemEffect(vst::HostCallback audioMaster, int32_t numPrograms, int32_t numParams);

  void setProgram(int32_t program) override {}
  int32_t getProgram() override { return 0; }
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;

 private:
  struct ProgramRecord {
    char name[kNameBytes];
  };
  ProgramRecord records_[kRecordCount];
};
