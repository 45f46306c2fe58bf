/*
 * Keeps one advertising SDK per world in a static slot, filled on first use, and turns advert
 * details into JSON.
 */
#include "engine/sdk/ads_sdk.h"

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "engine/sdk/ads_stand_in.h"

namespace engine {

std::string AdInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["adUnitFormat"] = adUnitFormat;
  j["networkName"] = networkName;
  j["currency"] = currency;
  j["ecpm"] = ecpm;
  return j.dump();
}

namespace {
struct AdsSlot {
  std::unique_ptr<AdsSdk> sdk;
};
}  // namespace

AdsSdk& AdsSdk::Get() {
  World& world = World::current();
  auto& slot = world.Static<AdsSlot>();
  if (!slot.sdk) slot.sdk = std::make_unique<AdsStandIn>(world);
  return *slot.sdk;
}

// An SDK already in the slot is destroyed here, so references Get returned to it dangle.
void AdsSdk::Install(std::unique_ptr<AdsSdk> sdk) { World::current().Static<AdsSlot>().sdk = std::move(sdk); }

}  // namespace engine
