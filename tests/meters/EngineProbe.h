// What the meter engines keep to themselves, read for tests. The engines
// and their base name it a friend; the product never includes it.
#pragma once

#include "meters/NeedleBank.h"
#include "meters/OverLagHistory.h"
#include "meters/PPMmeter.h"
#include "meters/RMSMeter.h"
#include "meters/VUmeter.h"

struct EngineProbe {
  // The value the last block left, and its copy from the block's start.
  static double needle(const VUmeter& e, int ch) {
    return e.readout_[VUmeter::kNeedle][ch & 1].load();
  }
  static double previousNeedle(const VUmeter& e, int ch) {
    return e.previous_[VUmeter::kNeedle][ch & 1].load();
  }
  template <class Engine>
  static double level(const Engine& e, int ch) {
    return e.readout_[MeterEngine::kLevel][ch & 1].load();
  }
  template <class Engine>
  static double previousLevel(const Engine& e, int ch) {
    return e.previous_[MeterEngine::kLevel][ch & 1].load();
  }
  static double meanSquare(const RMSMeter& e, int ch) {
    return e.readout_[MeterEngine::kMeanSquare][ch & 1].load();
  }
  // The engine's own hold, before the panel's infinite hold.
  template <class Engine>
  static double hold(const Engine& e, int ch) {
    return e.readout_[MeterEngine::kHold][ch & 1].load();
  }
  template <class Engine>
  static double previousHold(const Engine& e, int ch) {
    return e.previous_[MeterEngine::kHold][ch & 1].load();
  }

  // Over counters, latches, LED history and the lag positions.
  template <class Engine>
  static const OverLagHistory& overLag(const Engine& e) {
    return e.history_;
  }
  template <class Engine>
  static OverLagHistory& overLag(Engine& e) {
    return e.history_;
  }

  template <class Engine>
  static double referenceGain(const Engine& e) {
    return e.frontEnd_.referenceGain();
  }
  template <class Engine>
  static double inverseReference(const Engine& e) {
    return e.frontEnd_.inverseReferenceGain();
  }
  template <class Engine>
  static int midSide(const Engine& e) {
    return e.frontEnd_.midSide();
  }
  template <class Engine>
  static double holdTimeMs(const Engine& e) {
    return e.holdTimeMs_.load();
  }
  // Samples: a float in the VU, a double in the others.
  template <class Engine>
  static auto holdLength(const Engine& e) {
    return e.holdLength_.load();
  }

  static double integrationMs(const VUmeter& e) { return e.integrationMs_.load(); }
  static double needleFrequency(const VUmeter& e) { return e.needleFrequency_.load(); }
  static const NeedleBank& needleBank(const VUmeter& e, int ch) { return e.banks_[ch & 1]; }

  template <class Engine>
  static double attackMs(const Engine& e) {
    return e.attackMs_.load();
  }
  template <class Engine>
  static double attackCoefficient(const Engine& e) {
    return e.attackCoefficient_.load();
  }
  template <class Engine>
  static double returnMs(const Engine& e) {
    return e.returnMs_.load();
  }
  static double rmsMs(const RMSMeter& e) { return e.rmsMs_.load(); }
  static float rmsCoefficient(const RMSMeter& e) { return e.rmsCoefficient_.load(); }
};
