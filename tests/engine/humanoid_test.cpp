// The shipped humanoid: the generated model and the enemy template made of it, with its bones, its
// animator's states and transitions, and its ragdoll bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_paths.h"
#include "engine/animation/animator.h"
#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/skinned_mesh.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class Humanoid : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Assets::Get().SetSource(std::make_shared<FolderSource>(test_paths::Content()));
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
    Object* floor = w.CreateObject("Floor");
    floor->transform().localPosition = {0, -0.1f, 0};
    floor->AddComponent<BoxCollider>()->size = {20, 0.2f, 20};
    auto* t = Assets::Get().Load<Template>("world/Enemy");
    ASSERT_TRUE(t);
    enemy = Instantiate(*t);
    enemy->transform().localPosition = {2, 0, 1};
    animator = enemy->GetComponent<Animator>();
    skin = enemy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(animator && skin);
  }
  Transform* Bone(HumanoidBone b) { return animator->GetBoneTransform(b); }
  // Degrees the bone is turned from its rest.
  static float Turned(Transform* t) { return glm::degrees(glm::angle(t->localRotation)); }

  World w;
  NullRenderer renderer{{320, 200}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
  Object* enemy = nullptr;
  Animator* animator = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(Humanoid, TheSkeletonIsTheTemplatesBonesAtTheModelsRestPose) {
  const MeshAsset& model = *skin->sharedMesh;
  ASSERT_EQ(model.skins().size(), 1u);
  EXPECT_EQ(model.skins()[0].joints.size(), 17u);
  for (const char* clip : {"idle", "walk", "shoot", "hit"}) EXPECT_TRUE(model.FindClip(clip)) << clip;
  // Every humanoid bone the map names is one of the template's objects, at its place in the skeleton.
  struct Case {
    HumanoidBone bone;
    const char* joint;
    glm::vec3 at;  // at rest, from the figure's feet
  };
  const Case cases[] = {
      {HumanoidBone::Hips, "Hips", {0, 1, 0}},
      {HumanoidBone::Spine, "Spine", {0, 1.1f, 0}},
      {HumanoidBone::Chest, "Chest", {0, 1.3f, 0}},
      {HumanoidBone::Head, "Head", {0, 1.6f, 0}},
      {HumanoidBone::LeftHand, "Hand_L", {-0.28f, 0.92f, 0}},
      {HumanoidBone::RightFoot, "Foot_R", {0.1f, 0.08f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joint);
    Transform* t = Bone(c.bone);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->object().name, c.joint);
    EXPECT_EQ(t, skin->FindBone(c.joint)) << "the renderer bends the mesh by another object";
    EXPECT_LT(glm::distance(t->position(), glm::vec3(2, 0, 1) + c.at), 1e-4f);
  }
  EXPECT_TRUE(Bone(HumanoidBone::Hips)->object().GetComponent<Rigidbody>());
  EXPECT_TRUE(Bone(HumanoidBone::LeftLowerLeg)->object().GetComponent<HingeJoint>());
  EXPECT_TRUE(Bone(HumanoidBone::Head)->object().GetComponent<ConeTwistJoint>());
  EXPECT_EQ(Bone(HumanoidBone::LeftShoulder), nullptr) << "the model has no shoulder joints";
}

TEST_F(Humanoid, ItsStatesFollowSpeedFireAndHit) {
  w.Step();
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetFloat("Speed", 2.0f);
  w.Step();
  EXPECT_TRUE(animator->IsInState("Walk"));
  w.StepFrames(13);  // past the fade
  EXPECT_FALSE(animator->IsInTransition());
  w.StepFrames(17);  // half a stride: the left leg swung from 30 degrees forward to 30 back
  EXPECT_NEAR(Turned(Bone(HumanoidBone::LeftUpperLeg)), 30.0f, 0.5f);
  EXPECT_NEAR(Turned(Bone(HumanoidBone::RightUpperLeg)), 30.0f, 0.5f);
  EXPECT_LT(Bone(HumanoidBone::LeftFoot)->position().z, 1.0f) << "the left foot is not behind";
  animator->SetBool("Fire", true);
  w.Step();
  EXPECT_TRUE(animator->IsInState("Shoot"));
  w.StepFrames(10);
  // Holding the gun: the right arm raised forward, the hand in front of the chest.
  EXPECT_GT(Bone(HumanoidBone::RightHand)->position().y, 1.3f);
  animator->SetTrigger("Hit");
  w.Step();
  EXPECT_TRUE(animator->IsInState("Hit"));
  animator->SetBool("Fire", false);
  w.StepFrames(30);  // the hit plays out, then idle
  EXPECT_TRUE(animator->IsInState("Idle"));
  w.StepFrames(9);  // no transition is taken during idle's fade in
  EXPECT_TRUE(animator->IsInState("Idle"));
  w.Step();
  EXPECT_TRUE(animator->IsInState("Walk"));
}

// Kinematic, the bodies go with the animation; switched to simulated with the animator off, the
// figure falls to the floor, and the drawn mesh falls with it.
TEST_F(Humanoid, AsARagdollItCollapsesAndTheMeshFollows) {
  w.StepFrames(60);
  Transform* hips = Bone(HumanoidBone::Hips);
  EXPECT_NEAR(hips->position().y, 1.0f, 0.01f);
  EXPECT_GT(skin->mesh->bounds().max.y, 1.8f) << "the drawn figure does not stand";
  auto bodies = enemy->GetComponentsInChildren<Rigidbody>();
  EXPECT_EQ(bodies.size(), 11u);
  animator->SetEnabled(false);
  for (Rigidbody* b : bodies) b->isKinematic = false;
  Bone(HumanoidBone::Chest)->object().GetComponent<Rigidbody>()->AddForce({0, 0, 40}, ForceMode::Impulse);
  w.StepFrames(180);
  EXPECT_LT(hips->position().y, 0.4f) << "the ragdoll did not fall";
  EXPECT_LT(Bone(HumanoidBone::Head)->position().y, 0.6f);
  for (Rigidbody* b : bodies)
    EXPECT_GT(b->position().y, -0.05f) << b->object().name << " went through the floor";
  EXPECT_LT(skin->mesh->bounds().max.y, 0.8f) << "the drawn figure still stands";
  // The joints held: the head still sits on the chest.
  EXPECT_LT(glm::distance(Bone(HumanoidBone::Head)->position(),
                          Bone(HumanoidBone::Chest)->TransformPoint({0, 0.3f, 0})),
            0.08f);
}

TEST_F(Humanoid, AStateNamingAClipTheModelLacksIsAContentError) {
  const Json j =
      Json::parse(R"({"model": "models/Humanoid/Humanoid", "states": [{"name": "Dance", "clip": "dance"}]})");
  Archive a = Archive::Reader(j, nullptr, "enemy test");
  std::string error;
  try {
    w.CreateObject("Dancer")->AddComponent<Animator>()->Reflect(a);
  } catch (const ContentError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("clip 'dance', which the model does not hold"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
