/*
 * Keeps one StoreSdk per world, making a StoreStandIn when Get finds the slot empty.
 */
#include "engine/sdk/store_sdk.h"

#include "engine/scene/world.h"
#include "engine/sdk/store_stand_in.h"

namespace engine {

namespace {
struct StoreSlot {
  std::unique_ptr<StoreSdk> sdk;
};
}  // namespace

StoreSdk& StoreSdk::Get() {
  World& world = World::current();
  auto& slot = world.Static<StoreSlot>();
  if (!slot.sdk) slot.sdk = std::make_unique<StoreStandIn>(world);
  return *slot.sdk;
}

// Destroys the SDK held before, so references from an earlier Get end here.
void StoreSdk::Install(std::unique_ptr<StoreSdk> sdk) {
  World::current().Static<StoreSlot>().sdk = std::move(sdk);
}

}  // namespace engine
