// Particle effects played on demand, and objects destroyed after a delay: emission, ageing, what the
// scene pass hands the renderer, and scaled time.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"
#include "engine/ui/draw_list.h"

namespace engine {
namespace {

// Runs a World in steps of 1/64 s with a RenderSystem attached, so that a Step both ages particles
// and draws the scene into a NullRenderer, whose recorded draws and statistics the tests read. The
// drawer added in SetUp ignores its Renderer argument and goes through the ScenePass, which is
// bound to the same renderer. Tests get their emitters from MakeSystem, adjust the fields, call
// Play and then count frames. The pass and the render system take the renderer in their
// initialisers, so it has to be declared before them.
class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Screen::Get().SetSize(1280, 720);
    w.fixedFrameDelta = 1.0 / 64.0;  // exact in binary: ages add up without rounding
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
  }

  // The defaults give a life of 32 frames (0.5 s at 1/64 s) and put the emitter five units along
  // +z, in view of a camera at the origin. The world creates and destroys the object; the pointer
  // is borrowed.
  ParticleSystem* MakeSystem(glm::vec3 at = glm::vec3(0, 0, 5)) {
    Object* o = w.CreateObject("Sparks");
    o->transform().localPosition = at;
    auto* p = o->AddComponent<ParticleSystem>();
    p->startLifetime = 0.5f;
    p->startSpeed = 1.0f;
    return p;
  }

  World w;
  NullRenderer renderer{{1280, 720}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
};

TEST_F(ParticlesTest, ABurstLivesItsLifetimeAndThenTheSystemStopsPlaying) {
  ParticleSystem* p = MakeSystem();
  p->burstCount = 12;
  p->duration = 0.25f;  // emission ends before the burst dies
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  // Play emits the burst itself, before any frame has run.
  EXPECT_EQ(p->particleCount(), 12);
  EXPECT_TRUE(p->isPlaying());
  w.StepFrames(31);  // 31/64 s: younger than their half-second life
  EXPECT_EQ(p->particleCount(), 12);
  // A particle dies when its age reaches its lifetime, not one frame later. The check holds
  // because 32/64 is exactly 0.5 in binary.
  w.StepFrames(1);  // 32/64 s: exactly their life
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticlesTest, EmissionByRateLastsTheDurationAndStopEndsItAtOnce) {
  struct Case {
    const char* name;
    float rate;
    float duration;
    int frames;
    bool stopFirst;
    int emitted;
  };
  // Expected count is rate times the shorter of duration and run time. At 32 a second a frame
  // earns half a particle, so 16 frames must save up the halves to reach 8.
  const Case cases[] = {
      {"a second at 64 a second", 64.0f, 1.0f, 64, false, 64},
      {"half the duration runs", 64.0f, 0.5f, 64, false, 32},
      {"a fraction carries over", 32.0f, 1.0f, 16, false, 8},
      {"stopped before the first", 64.0f, 1.0f, 64, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* p = MakeSystem();
    p->burstCount = 0;
    p->rateOverTime = c.rate;
    p->duration = c.duration;
    p->startLifetime = 100.0f;  // none dies while counted
    p->Play();
    if (c.stopFirst) p->Stop();
    w.StepFrames(c.frames);
    EXPECT_EQ(p->particleCount(), c.emitted);
    // Takes this case's emitter out of the world before the next case makes its own.
    w.Destroy(&p->object());
    w.Step();
  }
}

TEST_F(ParticlesTest, ColourAndSizeChangeEvenlyOverALife) {
  ParticleSystem* p = MakeSystem();
  p->burstCount = 1;
  p->startSpeed = 0.0f;
  p->startSize = 0.2f;
  // endSize is a factor on startSize, not a size: after a quarter of the life the factor is 1 + (3
  // - 1) * 0.25 = 1.5, and the size 0.3.
  p->endSize = 3.0f;
  p->startColor = {1.0f, 0.5f, 0.0f, 1.0f};
  // endColor is a factor too. Green stays at 0.5 * 1 = 0.5, where a blend between the two colours
  // would give 0.625; alpha falls to 1 * 0.75.
  p->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  p->startLifetime = 1.0f;
  p->Play();
  w.StepFrames(16);  // a quarter of its life
  std::vector<ParticleQuad> quads;
  p->AppendQuads(quads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].size, 0.2f * (1.0f + 2.0f * 0.25f), 1e-5f);
  EXPECT_NEAR(quads[0].color.a, 0.75f, 1e-5f);
  EXPECT_NEAR(quads[0].color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(glm::length(quads[0].position - glm::vec3(0, 0, 5)), 0.0f, 1e-5f);
}

TEST_F(ParticlesTest, ParticlesFlyInTheirConeAndFallByGravity) {
  ParticleSystem* p = MakeSystem(glm::vec3(0.0f));
  p->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward is +x
  // In world space the stored velocities can be compared directly with the world's +x axis.
  p->simulationSpace = ParticleSpace::World;
  p->burstCount = 50;
  p->coneAngle = 10.0f;
  p->startSpeed = 2.0f;
  p->Play();
  // 16 frames are half the lifetime, so the burst is still alive to be checked.
  w.StepFrames(16);
  for (const auto& q : p->particles()) {
    glm::vec3 d = glm::normalize(q.velocity);
    // For a unit vector, x is the cosine of its angle to +x, so a larger x means a narrower angle.
    EXPECT_GT(d.x, std::cos(glm::radians(10.0f)) - 1e-4f) << "inside the cone round +x";
  }
  ParticleSystem* falling = MakeSystem(glm::vec3(0.0f));
  falling->startSpeed = 0.0f;
  falling->burstCount = 1;
  falling->gravityModifier = 1.0f;
  falling->Play();
  // Two frames short of the lifetime, so the particle can still be read. With gravity near 9.8,
  // 30/64 s gives a drop of about 1.08, well past the limit.
  w.StepFrames(30);
  std::vector<ParticleQuad> quads;
  falling->AppendQuads(quads);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_LT(quads[0].position.y, -0.5f) << "nearly half a second of the world's gravity";
}

TEST_F(ParticlesTest, LocalParticlesRideWithTheirObjectAndWorldOnesStayBehind) {
  ParticleSystem* local = MakeSystem(glm::vec3(0.0f));
  ParticleSystem* world = MakeSystem(glm::vec3(0.0f));
  world->simulationSpace = ParticleSpace::World;
  for (ParticleSystem* p : {local, world}) {
    p->burstCount = 1;
    p->startSpeed = 0.0f;
    p->Play();
  }
  w.Step();
  local->transform().localPosition = {3, 0, 0};
  world->transform().localPosition = {3, 0, 0};
  std::vector<ParticleQuad> a, b;
  // No step runs between the move and this call, so a local particle gets its object's transform
  // when the quads are built.
  local->AppendQuads(a);
  world->AppendQuads(b);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(a[0].position.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b[0].position.x, 0.0f, 1e-5f);
}

TEST_F(ParticlesTest, TheScenePassDrawsLiveParticlesOnlyForCamerasThatSeeThem) {
  Object* eye = w.CreateObject("Eye");
  eye->AddComponent<Camera>();
  ParticleSystem* ahead = MakeSystem(glm::vec3(0, 0, 5));
  ahead->burstCount = 7;
  ahead->blend = ParticleBlend::Alpha;
  ParticleSystem* behind = MakeSystem(glm::vec3(0, 0, -5));
  behind->burstCount = 3;
  // Stands in view but is never played, so it has no particles to draw.
  ParticleSystem* idle = MakeSystem(glm::vec3(0, 0, 6));
  (void)idle;
  ahead->Play();
  behind->Play();
  w.Step();
  ASSERT_EQ(renderer.particleDraws().size(), 1u) << "the idle one and the one behind are left out";
  EXPECT_EQ(renderer.particleDraws()[0].count, 7);
  EXPECT_EQ(renderer.particleDraws()[0].blend, ParticleBlend::Alpha);
  EXPECT_EQ(renderer.frameStats().particles, 7);
  EXPECT_EQ(renderer.frameStats().rejected, 0);
}

TEST_F(ParticlesTest, TheRendererTakesParticlesOnlyInsideACameraPassAndLeavesOutSquaresOfNoSize) {
  NullRenderer r{{640, 360}};
  // The second square has size zero; it sits at x = 1 so that it would shift the centre if it were
  // counted.
  const ParticleQuad quads[] = {{{0, 0, 5}, 0.5f, {1, 1, 1, 1}}, {{1, 0, 5}, 0.0f, {1, 1, 1, 1}}};
  r.BeginFrame(glm::vec4(0.0f));
  r.DrawParticles(quads, ParticleBlend::Additive);
  // Rejection is counted per call: two squares were passed, yet the count is 1.
  EXPECT_EQ(r.frameStats().rejected, 1) << "outside a camera pass";
  CameraParams eye;
  eye.position = {0, 0, 0};
  ASSERT_TRUE(r.BeginCamera(eye));
  r.DrawParticles(quads, ParticleBlend::Additive);
  r.EndCamera();
  r.EndFrame();
  ASSERT_EQ(r.particleDraws().size(), 1u);
  EXPECT_EQ(r.particleDraws()[0].count, 1) << "a square of no size is left out";
  EXPECT_EQ(r.frameStats().particles, 1);
  // Two triangles for the one square kept. The centre below also comes from that square alone;
  // averaging both would put x at 0.5.
  EXPECT_EQ(r.frameStats().triangles, 2);
  EXPECT_NEAR(glm::length(r.particleDraws()[0].centre - glm::vec3(0, 0, 5)), 0.0f, 1e-5f);
}

TEST_F(ParticlesTest, NothingAgesWhileTheTimeScaleIsZero) {
  ParticleSystem* p = MakeSystem();
  p->burstCount = 4;
  p->Play();
  w.time.timeScale = 0.0f;
  // Unscaled, 200 frames would be over 3 s, six times the lifetime.
  w.StepFrames(200);
  EXPECT_EQ(p->particleCount(), 4);
  w.time.timeScale = 1.0f;
  w.StepFrames(40);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticlesTest, AnObjectDestroyedAfterADelayGoesWhenTheGameTimeHasPassed) {
  Object* shell = w.CreateObject("Shell");
  Object* now = w.CreateObject("Now");
  w.Destroy(shell, 0.5f);
  w.Destroy(now, 0.0f);
  EXPECT_FALSE(now->alive()) << "no delay: at once";
  // The Ref turns false once the object is gone, so it can be tested after steps in which the raw
  // pointer may have become invalid.
  Ref<Object> kept(shell);
  w.StepFrames(31);
  EXPECT_TRUE(kept) << "before the delay";
  w.time.timeScale = 0.0f;
  w.StepFrames(100);
  EXPECT_TRUE(kept) << "paused game time holds it";
  w.time.timeScale = 1.0f;
  // 31 + 2 frames of running time make 33/64 s, just past the half second; the 100 paused frames
  // add nothing.
  w.StepFrames(2);
  EXPECT_FALSE(kept);
  // One destroyed earlier by other means is left alone when its delay ends.
  Object* early = w.CreateObject("Early");
  w.Destroy(early, 0.1f);
  w.Destroy(early);
  // 0.1 s is over after 7 frames, so the pending delay runs out on an object that is already
  // destroyed.
  w.StepFrames(20);
  EXPECT_EQ(w.FindObject("Early"), nullptr);
}

}  // namespace
}  // namespace engine
