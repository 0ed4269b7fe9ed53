#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/datetime.h"
#include "domain/controller.h"
#include "domain/counting.h"
#include "domain/indicators.h"
#include "domain/tariff.h"
#include "platform/fakes/fakes.h"

namespace tarimetar {

// The counting core wired to in-memory ports, on a Wednesday at noon.
class CountingFixture : public ::testing::Test {
 protected:
  CountingFixture() {
    LoadDefaultTariff(tariff);
    tariff.CurrentType = 1;
  }

  // One connection type with the same impulse length and price all day.
  void UseFlatTariff(const std::string& length, const std::string& price,
                     const std::string& name = "Test") {
    tariff.ConnectionTypes = {name};
    tariff.ImpulseLengths.Clear();
    tariff.ImpulsePrices.Clear();
    for (int hour = 0; hour < kHourSlots; ++hour) {
      tariff.ImpulseLengths.Append(hour, length);
      tariff.ImpulsePrices.Append(hour, price);
    }
    tariff.CurrentType = 1;
  }

  // Every hour of the flat tariff gets this price; with an impulse longer
  // than the connection the cost is exactly the price.
  void SetFlatPrice(const std::string& price) {
    for (int hour = 0; hour < kHourSlots; ++hour) tariff.ImpulsePrices.Set(hour, 0, price);
  }

  void Tick(int ms = 1000) {
    clock.Advance(ms);
    engine.OnTick();
  }

  void TickSeconds(int count) {
    for (int i = 0; i < count; ++i) Tick();
  }

  // Begins counting and moves 300 ms off the whole second, so that ticks
  // never land exactly on an impulse boundary.
  void BeginOffBoundary() {
    engine.BeginCount();
    clock.Advance(300);
  }

  FakeClock clock{EncodeDateTime(2003, 3, 12, 12, 0, 0), 5000};
  RecordingViewObserver observer;
  CounterView view = ObservedView(observer);
  RecordingScheduler scheduler;
  FakeMessages messages;
  RecordingSoundPlayer sound;
  FakeStatisticsLibrary statistics;
  FakeDialupControl dialup;
  RecordingConnectionLogger logger;
  MapTextSource texts;

  Tariff tariff;
  CounterSettings settings;
  CounterFlags flags;
  CounterPorts ports{clock, view, scheduler, messages, sound, statistics, dialup, logger, texts};
  Indicators indicators{view, texts, tariff};
  CountingEngine engine{tariff, settings, flags, indicators, ports};
  CounterController controller{tariff, settings, flags, engine, indicators, ports};
};

}  // namespace tarimetar
