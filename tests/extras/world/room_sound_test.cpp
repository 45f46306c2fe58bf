// The shipped room's sound and zoom are wired as content says: the player's footsteps read its own
// hub, its camera zooms from its field of view and hears, the floors name their ground.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_paths.h"
#include "engine/audio/spatial.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "extras/world/room_types.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "world/camera/CameraZoom.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/sound/CharacterMovementSounder.h"
#include "world/sound/CollisionSounder.h"
#include "world/sound/FootStepSounder.h"

namespace {

// Types are registered and the content folder set before the scene loads, because the loader finds
// the room's types and assets through them.
TEST(RoomSound, ThePlayersFootstepsZoomAndEarsAndTheFloorsGroundAreWired) {
  engine::World w;
  RegisterRoomTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  engine::LoadSceneFile(w, "SampleRoom");
  // One frame runs first, so the checks see the room in play and not merely loaded.
  w.Step();

  auto* steps = w.FindFirst<CharacterMovementSounder>();
  ASSERT_NE(steps, nullptr);
  // Compares addresses: the sounder must point at the very controller found in this world, not at
  // an equal one.
  EXPECT_EQ(steps->behaviourController.get(), w.FindFirst<CharacterBehaviourController>());
  ASSERT_NE(steps->defaultWalkSound.get(), nullptr);
  EXPECT_EQ(steps->defaultWalkSound->name, "plain");
  // The fallback sound is "plain", so getting "wood" here shows that the ground under the player
  // wins over the fallback.
  EXPECT_EQ(steps->TryGetFootStepSounder()->name, "wood") << "the player starts on the boards";

  engine::Camera* eye = engine::Camera::main();
  ASSERT_NE(eye, nullptr);
  auto* zoom = eye->object().GetComponent<CameraZoom>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->camera(), eye);
  EXPECT_EQ(zoom->originFieldView(), eye->fieldOfView);
  EXPECT_EQ(engine::AudioListener::Current(), &eye->transform());

  // Joined in the order FindAll returns, so the expected text fixes both the set of floors and
  // their order; a floor without a config shows as "?". A floor added to the room must be added to
  // that text too.
  std::string grounds;
  for (FootStepSounder* s : w.FindAll<FootStepSounder>())
    grounds += s->object().name + "=" + (s->GetSoundConfig() ? s->GetSoundConfig()->name : "?") + " ";
  EXPECT_EQ(grounds, "Floor=wood Step=wood Ledge=stone Ramp=wood SteepRamp=stone HallFloor=stone ");

  auto* knock = w.FindFirst<CollisionSounder>();
  ASSERT_NE(knock, nullptr);
  EXPECT_EQ(knock->_audioClips.size(), 3u);
  // Both levels are checked: the entry may be null, and so may the clip inside it.
  for (auto& clip : knock->_audioClips) EXPECT_TRUE(clip && clip->clip) << "a knock that does not decode";
  EXPECT_NE(GameEntry::Audio(), nullptr) << "a run started in the room hears it";
}

}  // namespace
