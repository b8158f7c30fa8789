// Our own declarations of the VST 2.4 binary interface.
// Layouts are checked below for both pointer widths.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
// On 32-bit Windows the callbacks are pinned to __cdecl, so a different default convention chosen
// for the build cannot change them. The other targets have one C calling convention, so the macro
// is empty there.
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst {

// Declared early because the callback types below take AEffect* before the struct is defined.
struct AEffect;

using HostCallback = intptr_t(VST_CALL*)(AEffect* effect, int32_t opcode, int32_t index,
                                         intptr_t value, void* ptr, float opt);
using DispatcherProc = intptr_t(VST_CALL*)(AEffect* effect, int32_t opcode, int32_t index,
                                           intptr_t value, void* ptr, float opt);
using ProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs,
                                    int32_t sampleFrames);
using ProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs, double** outputs,
                                          int32_t sampleFrames);
using SetParameterProc = void(VST_CALL*)(AEffect* effect, int32_t index, float parameter);
using GetParameterProc = float(VST_CALL*)(AEffect* effect, int32_t index);
using EntryProc = AEffect*(VST_CALL*)(HostCallback host);

// Packs the first character into the top byte. For example, characters with codes 1, 2, 3 and 4
// give 0x01020304. Going through uint8_t keeps a char with its high bit set from sign-extending
// over the upper bytes.
constexpr int32_t fourCC(char a, char b, char c, char d) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

// The value expected in AEffect::magic at offset 0.
constexpr int32_t kEffectMagic = fourCC('V', 's', 't', 'P');
constexpr int32_t kIdentifyAnswer = fourCC('N', 'v', 'E', 'f');

// Read in place across the binary interface, so field order and widths must match the offsets
// asserted below. Adding, removing or reordering a field breaks those checks.
struct AEffect {
  int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process;
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  // Pointer-sized, so this and every later offset differ between 32- and 64-bit builds.
  intptr_t resvd1;
  intptr_t resvd2;
  int32_t initialDelay;
  int32_t realQualities;
  int32_t offQualities;
  float ioRatio;
  void* object;
  void* user;
  int32_t uniqueID;
  int32_t version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  // Padding that brings the struct to 192 bytes on 64-bit and 144 on 32-bit.
  char future[56];
};

// Single bits combined with | into AEffect::flags.
enum EffectFlags : int32_t {
  effFlagsHasEditor = 1 << 0,
  effFlagsCanReplacing = 1 << 4,
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  effFlagsCanDoubleReplacing = 1 << 12,
};

// Numbered implicitly from 0, so a name's position is its number: inserting or dropping an entry
// renumbers every later opcode.
enum EffectOpcode : int32_t {
  effOpen = 0,
  effClose,
  effSetProgram,
  effGetProgram,
  effSetProgramName,
  effGetProgramName,
  effGetParamLabel,
  effGetParamDisplay,
  effGetParamName,
  effGetVu,
  effSetSampleRate,
  effSetBlockSize,
  effMainsChanged,
  effEditGetRect,
  effEditOpen,
  effEditClose,
  effEditDraw,
  effEditMouse,
  effEditKey,
  effEditIdle,
  effEditTop,
  effEditSleep,
  effIdentify,
  effGetChunk,
  effSetChunk,
  effProcessEvents,
  effCanBeAutomated,
  effString2Parameter,
  effGetNumProgramCategories,
  effGetProgramNameIndexed,
  effCopyProgram,
  effConnectInput,
  effConnectOutput,
  effGetInputProperties,
  effGetOutputProperties,
  effGetPlugCategory,
  effGetCurrentPosition,
  effGetDestinationBuffer,
  effOfflineNotify,
  effOfflinePrepare,
  effOfflineRun,
  effProcessVarIo,
  effSetSpeakerArrangement,
  effSetBlockSizeAndSampleRate,
  effSetBypass,
  effGetEffectName,
  effGetErrorText,
  effGetVendorString,
  effGetProductString,
  effGetVendorVersion,
  effVendorSpecific,
  effCanDo,
  effGetTailSize,
  effIdle,
  effGetIcon,
  effSetViewPosition,
  effGetParameterProperties,
  effKeysRequired,
  effGetVstVersion,
  effEditKeyDown,
  effEditKeyUp,
  effSetEditKnobMode,
  effGetMidiProgramName,
  effGetCurrentMidiProgram,
  effGetMidiProgramCategory,
  effHasMidiProgramsChanged,
  effGetMidiKeyName,
  effBeginSetProgram,
  effEndSetProgram,
  effGetSpeakerArrangement,
  effShellGetNextPlugin,
  effStartProcess,
  effStopProcess,
  effSetTotalSampleToProcess,
  effSetPanLaw,
  effBeginLoadBank,
  effBeginLoadProgram,
  effSetProcessPrecision,
  effGetNumMidiInputChannels,
  effGetNumMidiOutputChannels,
};
// Guards the implicit numbering: 80 entries ending at 79.
static_assert(effGetNumMidiOutputChannels == 79, "opcode numbering");
// Spot checks in the middle of the list, so a shift there fails even if the count still comes out
// right.
static_assert(effGetChunk == 23 && effCanDo == 51 && effGetParameterProperties == 56, "opcodes");

// The numbers are written out because this list skips values.
enum HostOpcode : int32_t {
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterPinConnected = 4,
  audioMasterGetTime = 7,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterVendorSpecific = 35,
  audioMasterCanDo = 37,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// The fields run top, left, bottom, right, not left first. Four int16 fields give 8 bytes with no
// padding.
struct ERect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};

// Bits for VstPinProperties::flags.
enum PinFlags : int32_t { kVstPinIsActive = 1, kVstPinIsStereo = 2, kVstPinUseSpeaker = 4 };

// 64 + 4 + 4 + 8 + 48 = 128 bytes. The label and short label sizes equal kVstMaxLabelLen and
// kVstMaxShortLabelLen.
struct VstPinProperties {
  char label[64];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[8];
  char future[48];
};

// Bits for VstParameterProperties::flags.
enum ParameterFlags : int32_t {
  kVstParameterIsSwitch = 1 << 0,
  kVstParameterUsesIntegerMinMax = 1 << 1,
  kVstParameterUsesFloatStep = 1 << 2,
  kVstParameterUsesIntStep = 1 << 3,
  kVstParameterSupportsDisplayIndex = 1 << 4,
  kVstParameterSupportsDisplayCategory = 1 << 5,
  kVstParameterCanRamp = 1 << 6,
};

// Three floats take 12 bytes, the label brings it to 76, five int32 to 96, shortLabel to 104, four
// int16 to 112, categoryLabel to 136 and future to 152, with no padding anywhere.
struct VstParameterProperties {
  float stepFloat;
  float smallStepFloat;
  float largeStepFloat;
  char label[64];
  int32_t flags;
  int32_t minInteger;
  int32_t maxInteger;
  int32_t stepInteger;
  int32_t largeStepInteger;
  char shortLabel[8];
  int16_t displayIndex;
  int16_t category;
  int16_t numParametersInCategory;
  int16_t reserved;
  char categoryLabel[24];
  char future[16];
};

// Four floats take 16 bytes, then name to 80, type to 84 and future to 112.
struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  int32_t type;
  char future[28];
};

// A fixed array of 8 speakers: 8 + 8 × 112 = 904 bytes.
struct VstSpeakerArrangement {
  int32_t type;
  int32_t numChannels;
  VstSpeakerProperties speakers[8];
};

// Numbered implicitly from 0, like the effect opcodes.
enum PlugCategory : int32_t {
  kPlugCategUnknown = 0,
  kPlugCategEffect,
  kPlugCategSynth,
  kPlugCategAnalysis,
  kPlugCategMastering,
  kPlugCategSpacializer,
  kPlugCategRoomFx,
  kPlugSurroundFx,
  kPlugCategRestoration,
  kPlugCategOfflineProcess,
  kPlugCategShell,
  kPlugCategGenerator,
};

// Text lengths; kVstMaxLabelLen and kVstMaxShortLabelLen equal the array sizes in
// VstPinProperties.
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;
constexpr int kVstMaxEffectNameLen = 32;
constexpr int kVstMaxLabelLen = 64;
constexpr int kVstMaxShortLabelLen = 8;

// Layout checks: the same numbers must hold on every target we build.
constexpr bool kWide = sizeof(void*) == 8;
// Every offset below is written only for 4- and 8-byte pointers.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "pointer width");
static_assert(sizeof(float) == 4, "float width");
static_assert(offsetof(AEffect, magic) == 0, "AEffect layout");
// On 64-bit, 4 bytes of padding follow the int32 magic so that the pointer lands on 8.
static_assert(offsetof(AEffect, dispatcher) == (kWide ? 8 : 4), "AEffect layout");
static_assert(offsetof(AEffect, process) == (kWide ? 16 : 8), "AEffect layout");
static_assert(offsetof(AEffect, setParameter) == (kWide ? 24 : 12), "AEffect layout");
static_assert(offsetof(AEffect, getParameter) == (kWide ? 32 : 16), "AEffect layout");
static_assert(offsetof(AEffect, numPrograms) == (kWide ? 40 : 20), "AEffect layout");
static_assert(offsetof(AEffect, numParams) == (kWide ? 44 : 24), "AEffect layout");
static_assert(offsetof(AEffect, numInputs) == (kWide ? 48 : 28), "AEffect layout");
static_assert(offsetof(AEffect, numOutputs) == (kWide ? 52 : 32), "AEffect layout");
// flags ends at 60 on 64-bit, so 4 bytes of padding put resvd1 at 64.
static_assert(offsetof(AEffect, flags) == (kWide ? 56 : 36), "AEffect layout");
static_assert(offsetof(AEffect, resvd1) == (kWide ? 64 : 40), "AEffect layout");
static_assert(offsetof(AEffect, resvd2) == (kWide ? 72 : 44), "AEffect layout");
static_assert(offsetof(AEffect, initialDelay) == (kWide ? 80 : 48), "AEffect layout");
static_assert(offsetof(AEffect, realQualities) == (kWide ? 84 : 52), "AEffect layout");
static_assert(offsetof(AEffect, offQualities) == (kWide ? 88 : 56), "AEffect layout");
// ioRatio ends at 96, which is already 8-aligned, so object follows with no padding.
static_assert(offsetof(AEffect, ioRatio) == (kWide ? 92 : 60), "AEffect layout");
static_assert(offsetof(AEffect, object) == (kWide ? 96 : 64), "AEffect layout");
static_assert(offsetof(AEffect, user) == (kWide ? 104 : 68), "AEffect layout");
static_assert(offsetof(AEffect, uniqueID) == (kWide ? 112 : 72), "AEffect layout");
static_assert(offsetof(AEffect, version) == (kWide ? 116 : 76), "AEffect layout");
// version ends at 120, aligned on both widths.
static_assert(offsetof(AEffect, processReplacing) == (kWide ? 120 : 80), "AEffect layout");
static_assert(offsetof(AEffect, processDoubleReplacing) == (kWide ? 128 : 84), "AEffect layout");
static_assert(offsetof(AEffect, future) == (kWide ? 136 : 88), "AEffect layout");
// future at 136 + 56 = 192 on 64-bit, and 88 + 56 = 144 on 32-bit.
static_assert(sizeof(AEffect) == (kWide ? 192 : 144), "AEffect size");

// Four int16 fields, 2 bytes apart, with no padding.
static_assert(sizeof(ERect) == 8 && offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 &&
                  offsetof(ERect, right) == 6,
              "ERect layout");

// 128 bytes on both pointer widths, since the struct holds no pointers.
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");
static_assert(offsetof(VstPinProperties, flags) == 64, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, arrangementType) == 68, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, shortLabel) == 72, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, future) == 80, "VstPinProperties layout");

// 152 bytes from the sum traced at the struct.
static_assert(sizeof(VstParameterProperties) == 152, "VstParameterProperties size");
static_assert(offsetof(VstParameterProperties, smallStepFloat) == 4, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, largeStepFloat) == 8, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, label) == 12, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, flags) == 76, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, minInteger) == 80, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, maxInteger) == 84, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, stepInteger) == 88, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, largeStepInteger) == 92, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, shortLabel) == 96, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, displayIndex) == 104, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, category) == 106, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, numParametersInCategory) == 108,
              "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, reserved) == 110, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112, "VstParameterProperties");
static_assert(offsetof(VstParameterProperties, future) == 136, "VstParameterProperties");

// 112 bytes, as traced at the struct.
static_assert(sizeof(VstSpeakerProperties) == 112, "VstSpeakerProperties size");
static_assert(offsetof(VstSpeakerProperties, name) == 16, "VstSpeakerProperties layout");
static_assert(offsetof(VstSpeakerProperties, type) == 80, "VstSpeakerProperties layout");
static_assert(offsetof(VstSpeakerProperties, future) == 84, "VstSpeakerProperties layout");
// Two int32 fields come first, so the speaker array starts at 8.
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4, "VstSpeakerArrangement");
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8, "VstSpeakerArrangement");

}  // namespace vst
