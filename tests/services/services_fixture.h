// A headless world with the framework bus, the SDK settings of the content folder and both stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/sdk/ads_stand_in.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "framework/Register.h"
#include "framework/event/EventComponent.h"
#include "services/Register.h"

inline std::string ContentDir() { return test_paths::Content(); }

// Reads the file anew on each call; if it cannot be opened, the text is empty.
inline std::string ShippedSettingsText() {
  std::ifstream in(ContentDir() + "/settings/sdk.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lookup passed in finds nothing, whatever name it is asked for, so the settings depend on the
// file alone. Each call returns a fresh copy that a test may change.
inline engine::SdkSettings ShippedSettings() {
  return engine::ParseSdkSettings(ShippedSettingsText(), "settings/sdk.json",
                                  [](const char*) -> std::optional<std::string> { return std::nullopt; });
}

struct ServicesTest : ::testing::Test {
  engine::World world;
  engine::StoreStandIn* store = nullptr;
  engine::AdsStandIn* ads = nullptr;
  EventComponent* bus = nullptr;
  std::vector<std::string> reports;
  engine::ReportSink previousSink;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterServicesTypes();
    engine::SetSdkSettings(ShippedSettings());
    store = &engine::StoreStandIn::Install();
    ads = &engine::AdsStandIn::Install();
    bus = world.CreateObject("Event")->AddComponent<EventComponent>();
    // The sink is global and captures this fixture, so TearDown must put the previous one back
    // before the fixture dies.
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      // Both views are copied into a string, as they need not outlive the call.
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  void TearDown() override { engine::SetReportSink(previousSink); }

  // Lets both stand-ins' workers finish, then runs a frame of the current world that hands their
  // completions over.
  void Pump(int frames = 6) {
    // Settling first lets this very step deliver the answers. The current world is stepped, which
    // may be one a test made itself.
    for (int i = 0; i < frames; ++i) {
      store->Settle();
      ads->Settle();
      engine::World::current().Step();
    }
  }
};
