// The camera watch in the shipped room: the meta dialogue's command reaches the room's own manager, the
// door view shows through the door camera for the watch's time, and the player's camera stays the main
// one all along.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>

#include "common/test_paths.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/render/scene_components.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/world.h"
#include "extras/world/room_types.h"
#include "story/dialogue/MetaCommand.h"
#include "world/camera/CamvoroManager.h"

namespace {

TEST(RoomWatch, TheDoorCameraIsWatchedThroughTheDoorViewForItsTime) {
  engine::World w;
  RegisterRoomTypes();
  engine::Screen::Get().SetSize(1280, 720);
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  engine::LoadSceneFile(w, "SampleRoom");
  w.Step();
  CamvoroManager* placed = w.FindFirst<CamvoroManager>();
  ASSERT_NE(placed, nullptr);
  engine::Object* doorCamera = w.FindObject("DoorCamera");
  ASSERT_NE(doorCamera, nullptr);
  auto* vc = doorCamera->GetComponent<engine::VirtualCamera>();
  ASSERT_NE(vc, nullptr);
  EXPECT_LT(vc->priority, placed->showProperty);
  engine::Object* view = nullptr;
  for (const auto& o : w.FindScene("SampleRoom")->roots())
    if (o->name == "DoorView") view = o.get();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->activeSelf());
  const int before = vc->priority;

  MetaCommand_CamvoroManager().WatchCamera("DoorCamera", 2);
  EXPECT_EQ(CamvoroManager::Instance(), placed) << "the room's own manager, not a made one";
  EXPECT_EQ(placed->currentShowCamera.get(), vc);
  EXPECT_EQ(vc->priority, placed->showProperty);
  w.Step();
  EXPECT_TRUE(view->activeSelf());
  // The view cuts to the door camera; the player's camera stays the main one.
  EXPECT_LT(glm::length(view->transform().position() - doorCamera->transform().position()), 1e-4f);
  EXPECT_EQ(engine::Camera::main()->object().name, "PlayerCamera");

  w.StepFrames(60 * 2 + 1);
  EXPECT_FALSE(view->activeSelf());
  EXPECT_EQ(vc->priority, before);
  EXPECT_EQ(placed->currentShowCamera.get(), nullptr);
}

}  // namespace
