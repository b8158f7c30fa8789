/*
 * Tests PluginInstance, OfflineRenderer and RealtimePlayer against the echo test plug-in. The
 * plug-in is driven from outside through effVendorSpecific with kAskHost, which makes it call the
 * host back with its own AEffect*. That way every answer of the host callback, and every record it
 * keeps, can be checked from the test. The records are read through calls(), callCount() and the
 * typed lists for automation, edits and window sizes, and clearRecords() resets them all. Other
 * tests cover instantiation failures, the chunk, string, can-do and property wrappers, and audio
 * rendered offline or on the player's own thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/tools/EchoProtocol.h"
#include "tests/tools/TestFiles.h"
#include "tools/host/OfflineRenderer.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/RealtimePlayer.h"

namespace {

using vsthost::Pin;
using vsthost::PluginInstance;
using vsthost::PluginModule;

// Uses EXPECT because ASSERT cannot appear in a function returning a value; on failure it returns
// null and each caller asserts.
std::shared_ptr<PluginModule> loadEcho(const char* name = ECHO_MODULE) {
  std::string error;
  auto module = PluginModule::load(testfiles::module(name), &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

// Makes the echo plug-in call the host, as an effect does from its editor
// or audio code, and returns the host's answer.
intptr_t askHost(PluginInstance& plugin, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                 float opt = 0.0f) {
  // The answer starts at -12345 so a request the plug-in never carried out cannot pass as a real
  // answer of 0. The dispatch must answer 1.
  echo::HostRequest req{opcode, index, value, opt, -12345};
  EXPECT_EQ(
      plugin.dispatch(vst::effVendorSpecific, echo::kAskHost, reinterpret_cast<intptr_t>(&req)), 1);
  return req.answer;
}

// Finds the report the plug-in sends during construction, whose value is the number of live
// instances including itself; -1 when no such call was recorded.
intptr_t liveCountReported(const PluginInstance& plugin) {
  for (const vsthost::HostCall& c : plugin.calls())
    if (c.opcode == vst::audioMasterVendorSpecific && c.index == echo::kLiveCountReport)
      return c.value;
  return -1;
}

// Gives each test a loaded module and an instantiated plugin_. module_ stays held so a test can
// create further instances from the same library.
class EchoInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = loadEcho();
    ASSERT_NE(module_, nullptr);
    plugin_ = std::make_unique<PluginInstance>(module_);
    std::string error;
    ASSERT_TRUE(plugin_->instantiate(&error)) << error;
  }

  std::shared_ptr<PluginModule> module_;
  std::unique_ptr<PluginInstance> plugin_;
};

TEST(PluginInstanceCreation, CallsMadeDuringConstructionBelongToTheNewInstance) {
  auto module = loadEcho();
  ASSERT_NE(module, nullptr);
  PluginInstance plugin(module);
  ASSERT_TRUE(plugin.instantiate());
  // Adds one call made after construction, to contrast with the two made inside it.
  askHost(plugin, vst::audioMasterIdle);

  const std::vector<vsthost::HostCall> calls = plugin.calls();
  // Exactly three: instantiation itself records only the version question and the live-count
  // report.
  ASSERT_EQ(calls.size(), 3u);
  // The version question comes with no AEffect* at all ...
  EXPECT_EQ(calls[0].opcode, vst::audioMasterVersion);
  EXPECT_TRUE(calls[0].effectWasNull);
  EXPECT_TRUE(calls[0].duringConstruction);
  // ... the next with an AEffect* the host has not been given yet.
  EXPECT_EQ(calls[1].opcode, vst::audioMasterVendorSpecific);
  EXPECT_FALSE(calls[1].effectWasNull);
  EXPECT_TRUE(calls[1].duringConstruction);
  EXPECT_EQ(calls[2].opcode, vst::audioMasterIdle);
  EXPECT_FALSE(calls[2].duringConstruction);
}

TEST(PluginInstanceCreation, InstancesKeepSeparateRecordsAndCloseDestroys) {
  auto module = loadEcho();
  ASSERT_NE(module, nullptr);
  PluginInstance a(module), b(module);
  ASSERT_TRUE(a.instantiate());
  ASSERT_TRUE(b.instantiate());
  // The count is kept across instances of one library, so the second instance reports 2.
  EXPECT_EQ(liveCountReported(a), 1);
  EXPECT_EQ(liveCountReported(b), 2);
  // Each instance holds only its own two construction calls, none of the other's.
  EXPECT_EQ(a.calls().size(), 2u);
  EXPECT_EQ(b.calls().size(), 2u);

  a.setOutputLatency(100);
  b.setOutputLatency(200);
  // Each instance answers with its own configured latency, not the last value set on the module.
  EXPECT_EQ(askHost(a, vst::audioMasterGetOutputLatency), 100);
  EXPECT_EQ(askHost(b, vst::audioMasterGetOutputLatency), 200);

  a.close();
  EXPECT_EQ(a.effect(), nullptr);
  a.close();  // harmless
  EXPECT_EQ(a.dispatch(vst::effGetVendorVersion), 0);
  // With a destroyed and b alive, a new instance should count itself and b, giving 2; a 3 would
  // mean close left the first one alive.
  PluginInstance c(module);
  ASSERT_TRUE(c.instantiate());
  EXPECT_EQ(liveCountReported(c), 2) << "effClose did not destroy the first instance";
}

TEST(PluginInstanceCreation, HostVersionZeroIsRefused) {
  auto module = loadEcho();
  ASSERT_NE(module, nullptr);
  PluginInstance plugin(module);
  // The echo plug-in refuses to create an effect when the version answer is 0, so instantiate
  // fails after that single call.
  plugin.setHostVersion(0);
  std::string error;
  EXPECT_FALSE(plugin.instantiate(&error));
  EXPECT_EQ(plugin.effect(), nullptr);
  EXPECT_NE(error.find("no effect"), std::string::npos) << error;
  ASSERT_EQ(plugin.calls().size(), 1u);
  EXPECT_EQ(plugin.calls()[0].opcode, vst::audioMasterVersion);

  // The same object may try again once the host answers.
  plugin.setHostVersion(2400);
  // A failed instantiate leaves the object reusable.
  EXPECT_TRUE(plugin.instantiate());
}

TEST(PluginInstanceCreation, RecordWithoutMagicIsRejected) {
  // This module loads, but its effect record fails the magic check, so the failure comes at
  // instantiation.
  auto module = loadEcho(ECHO_BAD_MAGIC_MODULE);
  ASSERT_NE(module, nullptr);
  PluginInstance plugin(module);
  std::string error;
  EXPECT_FALSE(plugin.instantiate(&error));
  EXPECT_EQ(plugin.effect(), nullptr);
  EXPECT_NE(error.find("magic"), std::string::npos) << error;
}

TEST(PluginInstanceCreation, EntryFoundUnderMainOnlyWorks) {
  // The entry point is resolved through the older "main" export when that is the only one.
  auto module = loadEcho(ECHO_MAIN_ONLY_MODULE);
  ASSERT_NE(module, nullptr);
  PluginInstance plugin(module);
  ASSERT_TRUE(plugin.instantiate());
  EXPECT_EQ(plugin.effect()->uniqueID, echo::kUniqueId);
}

// A case for the answer table: an optional setup on a fresh instance, then one host call and the
// answer expected. A null setup tests the default.
struct AnswerCase {
  const char* what;
  std::function<void(PluginInstance&)> setup;
  int32_t opcode;
  int32_t index;
  intptr_t value;
  intptr_t expected;
};

TEST_F(EchoInstance, AnswersWhatTheTestConfigured) {
  // For audioMasterPinConnected the index is the pin and the value is 0 for an input or 1 for an
  // output. 0 means connected, so setPinAnswer(..., 1) marks one pin unplugged and leaves the
  // other pins at 0. Sample rate and block size answer what open() passed, with the rate as the
  // integer 48000.
  const AnswerCase cases[] = {
      {"version by default", nullptr, vst::audioMasterVersion, 0, 0, 2400},
      {"version changed", [](PluginInstance& p) { p.setHostVersion(2300); },
       vst::audioMasterVersion, 0, 0, 2300},
      {"input pin connected by default", nullptr, vst::audioMasterPinConnected, 1, 0, 0},
      {"input pin 1 unplugged", [](PluginInstance& p) { p.setPinAnswer(Pin::Input, 1, 1); },
       vst::audioMasterPinConnected, 1, 0, 1},
      {"input pin 0 unaffected", [](PluginInstance& p) { p.setPinAnswer(Pin::Input, 1, 1); },
       vst::audioMasterPinConnected, 0, 0, 0},
      {"output pin 1 unaffected", [](PluginInstance& p) { p.setPinAnswer(Pin::Input, 1, 1); },
       vst::audioMasterPinConnected, 1, 1, 0},
      {"output pin 1 unplugged", [](PluginInstance& p) { p.setPinAnswer(Pin::Output, 1, 1); },
       vst::audioMasterPinConnected, 1, 1, 1},
      {"output latency", [](PluginInstance& p) { p.setOutputLatency(1024); },
       vst::audioMasterGetOutputLatency, 0, 0, 1024},
      {"sample rate after open", [](PluginInstance& p) { p.open(48000.0f, 256); },
       vst::audioMasterGetSampleRate, 0, 0, 48000},
      {"block size after open", [](PluginInstance& p) { p.open(48000.0f, 256); },
       vst::audioMasterGetBlockSize, 0, 0, 256},
      {"size window answer", [](PluginInstance& p) { p.setSizeWindowAnswer(0); },
       vst::audioMasterSizeWindow, 586, 430, 0},
      {"time info", nullptr, vst::audioMasterGetTime, 0, 0, 0},
      {"current id", nullptr, vst::audioMasterCurrentId, 0, 0, 0},
      {"host canDo", nullptr, vst::audioMasterCanDo, 0, 0, 0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh instance per case keeps one case's setup from changing the next case's answer.
    PluginInstance plugin(module_);
    ASSERT_TRUE(plugin.instantiate());
    if (c.setup) c.setup(plugin);
    EXPECT_EQ(askHost(plugin, c.opcode, c.index, c.value), c.expected);
  }
}

TEST_F(EchoInstance, RecordsAutomationEditsAndWindowSizesInOrder) {
  askHost(*plugin_, vst::audioMasterBeginEdit, 3);
  askHost(*plugin_, vst::audioMasterAutomate, 3, 0, 0.25f);
  askHost(*plugin_, vst::audioMasterAutomate, 1, 0, 1.0f);
  askHost(*plugin_, vst::audioMasterAutomate, 3, 0, 0.5f);
  askHost(*plugin_, vst::audioMasterEndEdit, 3);
  askHost(*plugin_, vst::audioMasterSizeWindow, 586, 430);
  askHost(*plugin_, vst::audioMasterSizeWindow, 586, 169);

  // Automation keeps all three values in call order, interleaving parameters 3 and 1; begin and
  // end edits go to their own list.
  const auto automation = plugin_->automation();
  ASSERT_EQ(automation.size(), 3u);
  EXPECT_EQ(automation[0].index, 3);
  EXPECT_EQ(automation[0].value, 0.25f);
  EXPECT_EQ(automation[1].index, 1);
  EXPECT_EQ(automation[1].value, 1.0f);
  EXPECT_EQ(automation[2].index, 3);
  EXPECT_EQ(automation[2].value, 0.5f);

  const auto edits = plugin_->edits();
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_TRUE(edits[0].begin);
  EXPECT_FALSE(edits[1].begin);
  EXPECT_EQ(edits[1].index, 3);

  // For audioMasterSizeWindow the index is the width and the value the height.
  const auto sizes = plugin_->windowSizes();
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].width, 586);
  EXPECT_EQ(sizes[0].height, 430);
  EXPECT_EQ(sizes[1].height, 169);

  EXPECT_EQ(plugin_->callCount(vst::audioMasterAutomate), 3u);
  // clearRecords empties the typed lists, the raw call log and the per-opcode counts alike.
  plugin_->clearRecords();
  EXPECT_TRUE(plugin_->automation().empty());
  EXPECT_TRUE(plugin_->calls().empty());
  EXPECT_EQ(plugin_->callCount(vst::audioMasterAutomate), 0u);
}

TEST_F(EchoInstance, CallLoggingOffKeepsCountsAndTypedRecords) {
  plugin_->clearRecords();
  // With logging off, the raw log stays empty while counts and typed records still grow; the
  // benchmark relies on this mode.
  plugin_->setCallLogging(false);
  askHost(*plugin_, vst::audioMasterAutomate, 2, 0, 0.75f);
  EXPECT_TRUE(plugin_->calls().empty());
  EXPECT_EQ(plugin_->callCount(vst::audioMasterAutomate), 1u);
  ASSERT_EQ(plugin_->automation().size(), 1u);
}

TEST_F(EchoInstance, ChunkRoundTripsAndCarriesThePresetFlag) {
  plugin_->setParameter(echo::kGainParam, 0.125f);
  plugin_->setParameter(1, 0.75f);
  // Both chunk kinds are taken from the same state and each restores it on a fresh instance when
  // its flag matches.
  for (bool preset : {false, true}) {
    SCOPED_TRACE(preset ? "program chunk" : "bank chunk");
    std::vector<uint8_t> chunk = plugin_->getChunk(preset);
    ASSERT_EQ(chunk.size(), static_cast<size_t>(echo::kChunkSize));
    int32_t head[2];
    // Copied out with memcpy because the byte vector gives no alignment for int32_t.
    std::memcpy(head, chunk.data(), sizeof head);
    EXPECT_EQ(head[0], echo::kChunkMagic);
    EXPECT_EQ(head[1], preset ? 1 : 0);

    PluginInstance other(module_);
    ASSERT_TRUE(other.instantiate());
    EXPECT_EQ(other.setChunk(chunk, preset), 1);
    EXPECT_EQ(other.getParameter(echo::kGainParam), 0.125f);
    EXPECT_EQ(other.getParameter(1), 0.75f);
  }
}

TEST_F(EchoInstance, ChunksThePluginRejectsAnswerZero) {
  // Default getChunk is the bank chunk, so passing it with the preset flag is a mismatch the
  // plug-in refuses.
  std::vector<uint8_t> good = plugin_->getChunk();
  std::vector<uint8_t> shortChunk(good.begin(), good.end() - 1);
  EXPECT_EQ(plugin_->setChunk(shortChunk), 0);
  EXPECT_EQ(plugin_->setChunk({}), 0);
  EXPECT_EQ(plugin_->setChunk(good, true), 0) << "flag mismatch reaches the plug-in";
}

TEST_F(EchoInstance, StringAnswersShowHowFarThePluginWrote) {
  vsthost::StringAnswer name = plugin_->parameterName(echo::kGainParam);
  EXPECT_EQ(name.text, "Gain");
  // The extent counts bytes written including the terminator: "Gain" is 4 + 1 = 5.
  EXPECT_EQ(name.extent, 5u);
  EXPECT_TRUE(name.terminated);
  EXPECT_EQ(name.result, 1);

  vsthost::StringAnswer display = plugin_->parameterDisplay(echo::kGainParam);
  EXPECT_EQ(display.text, "0.500");
  EXPECT_LE(display.extent, static_cast<size_t>(vst::kVstMaxParamStrLen + 1));

  // The long label is the fault the big guarded buffer exists to expose.
  vsthost::StringAnswer label = plugin_->parameterLabel(echo::kLongLabelParam);
  EXPECT_EQ(label.text.size(), static_cast<size_t>(echo::kLongLabelLength));
  // 40 characters plus terminator gives 41, past the kVstMaxParamStrLen + 1 the host allows.
  EXPECT_EQ(label.extent, static_cast<size_t>(echo::kLongLabelLength + 1));
  EXPECT_GT(label.extent, static_cast<size_t>(vst::kVstMaxParamStrLen + 1));

  // The plug-in writes nothing for an unknown index: extent 0, no terminator, answer 0.
  vsthost::StringAnswer nothing = plugin_->parameterName(99);
  EXPECT_EQ(nothing.extent, 0u);
  EXPECT_FALSE(nothing.terminated);
  EXPECT_EQ(nothing.result, 0);

  EXPECT_EQ(plugin_->effectName().text, "Echo Test");
  EXPECT_EQ(plugin_->vendorString().text, "ZTK Test Vendor");
  EXPECT_EQ(plugin_->productString().text, "Echo Test Product");
  EXPECT_EQ(plugin_->programName().text, "Default");
}

TEST_F(EchoInstance, CanDoAndPropertyWrappers) {
  // Three-valued: 1 yes, -1 no, 0 for a string the plug-in does not know.
  EXPECT_EQ(plugin_->canDo("2in2out"), 1);
  EXPECT_EQ(plugin_->canDo("receiveVstEvents"), -1);
  EXPECT_EQ(plugin_->canDo("2in2ou"), 0);

  vst::VstParameterProperties props;
  EXPECT_EQ(plugin_->parameterProperties(echo::kSwitchParam, &props), 1);
  EXPECT_EQ(props.flags, vst::kVstParameterIsSwitch);
  // Every byte is filled with 0x7F first; flags read 0 after a refused call, so the wrapper
  // cleared the struct.
  std::memset(&props, 0x7F, sizeof props);
  EXPECT_EQ(plugin_->parameterProperties(echo::kGainParam, &props), 0);
  EXPECT_EQ(props.flags, 0) << "the struct is cleared before the call";

  vst::VstPinProperties pin;
  EXPECT_EQ(plugin_->pinProperties(Pin::Output, 1, &pin), 1);
  EXPECT_STREQ(pin.label, "Echo Out 2");
  // The echo effect has two inputs, so input pin 2 is out of range and answers 0.
  EXPECT_EQ(plugin_->pinProperties(Pin::Input, 2, &pin), 0);
}

// Channel c, frame n holds n/1024 - 0.5c. Channels differ and each value is exactly representable,
// so exact comparisons hold.
vsthost::AudioBuffer ramp(size_t frames, int channels) {
  vsthost::AudioBuffer in;
  in.channels.assign(static_cast<size_t>(channels), std::vector<float>(frames));
  for (int c = 0; c < channels; ++c)
    for (size_t n = 0; n < frames; ++n)
      in.channels[static_cast<size_t>(c)][n] = static_cast<float>(n) / 1024.0f - 0.5f * c;
  return in;
}

TEST_F(EchoInstance, RendersEveryFrameIncludingAShortLastBlock) {
  plugin_->open(44100.0f, 256);
  plugin_->resume();
  plugin_->clearRecords();
  vsthost::AudioBuffer in = ramp(1000, 2);
  vsthost::AudioBuffer out = vsthost::OfflineRenderer::render(*plugin_, in, 256);
  ASSERT_EQ(out.channels.size(), 2u);
  ASSERT_EQ(out.frames(), 1000u);
  // The default gain of 0.5 times 2 gives unity, so the output is bit-identical to the input.
  EXPECT_EQ(out.channels, in.channels);
  // Four blocks (256, 256, 256, 232), each asking about four pins.
  EXPECT_EQ(plugin_->callCount(vst::audioMasterPinConnected), 16u);
}

// One source channel is copied to both of the effect's inputs, and the two outputs are both kept.
TEST_F(EchoInstance, RendersMonoIntoEveryInputAndAppliesParameters) {
  plugin_->setParameter(echo::kGainParam, 0.25f);
  vsthost::AudioBuffer in = ramp(300, 1);
  vsthost::AudioBuffer out = vsthost::OfflineRenderer::render(*plugin_, in, 64);
  ASSERT_EQ(out.channels.size(), 2u);
  for (size_t c = 0; c < 2; ++c)
    for (size_t n = 0; n < 300; ++n) ASSERT_EQ(out.channels[c][n], in.channels[0][n] * 0.5f);
}

TEST_F(EchoInstance, AudioThreadCallsAreRecordedSafely) {
  // processReplacing on one thread while the test reads records on another:
  // the sanitizer builds catch a missing lock.
  vsthost::AudioBuffer in = ramp(4096, 2);
  std::thread audio([&] { vsthost::OfflineRenderer::render(*plugin_, in, 32); });
  size_t seen = 0;
  // seen is read only while the render runs, to race the audio thread's writes.
  for (int i = 0; i < 200; ++i) seen = plugin_->callCount(vst::audioMasterPinConnected);
  audio.join();
  // 4096 frames in 32-frame blocks is 128 blocks, each asking about four pins: 512 calls.
  EXPECT_EQ(plugin_->callCount(vst::audioMasterPinConnected), 4u * 4096u / 32u);
  EXPECT_LE(seen, 4u * 4096u / 32u);
}

TEST(RealtimePlayerLoop, CopiesTheSourceOnAroundItsEnd) {
  vsthost::AudioBuffer mono;
  mono.channels = {{0, 1, 2, 3, 4}};
  std::vector<std::vector<float>> pins(2, std::vector<float>(7));
  // Starting at position 3 of a 5-frame source, 7 frames wrap around: 3, 4, 0, 1, 2, 3, 4. The
  // mono channel goes to every pin.
  EXPECT_EQ(vsthost::RealtimePlayer::fillLooped(mono, 3, 7, pins), 0u);
  for (const auto& pin : pins) EXPECT_EQ(pin, (std::vector<float>{3, 4, 0, 1, 2, 3, 4}));
  // Stereo feeds a pin each; a pin beyond the source's channels gets silence.
  vsthost::AudioBuffer stereo;
  stereo.channels = {{1, 2}, {-1, -2}};
  std::vector<std::vector<float>> three(3, std::vector<float>(3, 9.0f));
  // Start at 1 of 2 frames: 2, 1, 2 per channel. The third pin has no source channel and gets
  // zeros over its prefilled 9s.
  EXPECT_EQ(vsthost::RealtimePlayer::fillLooped(stereo, 1, 3, three), 0u);
  EXPECT_EQ(three[0], (std::vector<float>{2, 1, 2}));
  EXPECT_EQ(three[1], (std::vector<float>{-2, -1, -2}));
  EXPECT_EQ(three[2], (std::vector<float>{0, 0, 0}));
}

TEST_F(EchoInstance, RealtimePlayerProcessesBlocksOnItsThreadUntilStopped) {
  plugin_->open(48000.0f, 64);
  plugin_->resume();
  plugin_->clearRecords();
  vsthost::AudioBuffer source = ramp(100, 2);
  source.sampleRate = 48000.0;
  vsthost::RealtimePlayer player(*plugin_, source, 64);
  // start() runs blocks on the player's own thread; a second start while playing is refused.
  ASSERT_TRUE(player.start());
  EXPECT_FALSE(player.start()) << "already playing";
  // Polls for up to 5 s until at least three blocks have run.
  for (int i = 0; i < 500 && player.blocks() < 3; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  player.stop();
  const uint64_t blocks = player.blocks();
  EXPECT_GE(blocks, 3u);
  // Every block reached the effect, and none after the stop.
  EXPECT_EQ(plugin_->callCount(vst::audioMasterPinConnected), 4u * blocks);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // After 20 ms more the block count is unchanged, so stop() left no block running.
  EXPECT_EQ(player.blocks(), blocks);

  // An empty source cannot be played, so start refuses it.
  vsthost::RealtimePlayer nothing(*plugin_, vsthost::AudioBuffer(), 64);
  EXPECT_FALSE(nothing.start());
}

}  // namespace
