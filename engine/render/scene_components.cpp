/*
 * Turns the settings of cameras, mesh renderers and lights into the plain values a draw needs, and
 * passes those settings through Reflect. Camera::Params gathers a view afresh on each call, and
 * the ray and screen-point methods pair it with targetSize(), so they follow the current transform
 * and target. Range and shader-name checks run only while reading, so values set from code are not
 * checked here.
 */
#include "engine/render/scene_components.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type.h"
#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_process.h"
#include "engine/render/skinned_mesh.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/world.h"

namespace engine {

// ---- Camera ----

void Camera::SetTargetTexture(RenderTarget target, glm::ivec2 size) {
  target_ = target;
  // A null target clears the size too, so no old size outlives the target it described.
  targetSize_ = target ? size : glm::ivec2(0);
}

Camera* Camera::main() {
  for (Camera* c : World::current().FindAll<Camera>())
    if (c->enabled() && c->object().CompareTag(kMainTag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : World::current().FindAll<Camera>())
    if (c->enabled()) out.push_back(c);
  // The stable sort keeps FindAll's order among equal depths: depths 1, 0, 0 come out as second,
  // third, first.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// A render texture wins over a plain target, and the screen comes last. ScenePass::DrawCamera
// chooses in the same order, so rays match the picture drawn.
glm::ivec2 Camera::targetSize() const {
  if (RenderTexture* t = renderTexture_.get()) return {t->width(), t->height()};
  if (target_) return targetSize_;
  const Screen& s = Screen::Get();
  return {s.width(), s.height()};
}

CameraParams Camera::Params() const {
  CameraParams p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.orthographic = orthographic;
  p.fieldOfView = fieldOfView;
  p.orthographicSize = orthographicSize;
  p.nearClip = nearClipPlane;
  p.farClip = farClipPlane;
  p.viewport = rect;
  p.clear = clearFlags;
  p.background = backgroundColor;
  // Carries the plain target only; the scene pass puts in a render texture's target, which it
  // makes on the renderer.
  p.target = target_;
  return p;
}

Ray Camera::ViewportPointToRay(glm::vec2 viewportPoint) const {
  return Params().ViewportPointToRay(viewportPoint, targetSize());
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  return Params().ScreenPointToRay(screenPoint, targetSize());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return Params().WorldToScreenPoint(world, targetSize());
}

void Camera::Reflect(Archive& a) {
  Component::Reflect(a);
  a("fieldOfView", fieldOfView);
  a("nearClipPlane", nearClipPlane);
  a("farClipPlane", farClipPlane);
  a("orthographic", orthographic);
  a("orthographicSize", orthographicSize);
  a("rect", rect);
  a("clearFlags", clearFlags);
  a("backgroundColor", backgroundColor);
  a("depth", depth);
  a("cullingMask", cullingMask);
  a("postProcessing", postProcessing);
  if (a.reading()) {
    // A view that cannot be projected is a content fault, not something to draw garbage from.
    if (!(fieldOfView > 0.0f && fieldOfView < 180.0f))
      a.Fail("fieldOfView", "must be between 0 and 180 degrees");
    // Written as a negated "in range" test, like its neighbours, so that a NaN fails as well.
    if (!(nearClipPlane > 0.0f)) a.Fail("nearClipPlane", "must be above 0");
    if (!(farClipPlane > nearClipPlane)) a.Fail("farClipPlane", "must be beyond the near clip plane");
    if (!(orthographicSize > 0.0f)) a.Fail("orthographicSize", "must be above 0");
  }
}

// ---- MeshRenderer ----

Material MeshMaterial::ToMaterial() const {
  // An unknown name set from code falls back to the lit colour shader. The texture is not set
  // here, because it needs a renderer handle that the scene pass looks up.
  Material m(FindShader(shader).value_or(ShaderKind::LitColor));
  m.color = color;
  return m;
}

void MeshMaterial::Reflect(Archive& a) {
  a("shader", shader);
  a("color", color);
  a("texture", texture);
  if (a.reading() && !FindShader(shader))
    a.Fail("shader", "'" + shader + "' is not a shader (Unlit/Color, Unlit/Texture, Lit/Color, Lit/Texture)");
}

MeshData::Bounds MeshRenderer::worldBounds() const {
  MeshAsset* m = mesh.get();
  if (!m) return {};
  const MeshData::Bounds& local = m->bounds();
  glm::mat4 world = transform().localToWorld();
  // The box of the eight transformed corners: loose under rotation, but never too small.
  glm::vec3 centre = glm::vec3(world * glm::vec4((local.min + local.max) * 0.5f, 1.0f));
  glm::vec3 half = (local.max - local.min) * 0.5f;
  glm::vec3 extent(0.0f);
  // Each matrix column is a local axis in world space, and its absolute value adds that axis's
  // reach. A box of half size (1, 1, 1) turned 45 degrees about y gets (1.41, 1, 1.41).
  for (int i = 0; i < 3; ++i) extent += glm::abs(glm::vec3(world[i])) * half[i];
  return {centre - extent, centre + extent};
}

size_t MeshRenderer::partCount() const {
  MeshAsset* m = mesh.get();
  return m && !m->parts().empty() ? m->parts().size() : 1;
}

void MeshRenderer::Reflect(Archive& a) {
  Component::Reflect(a);
  a("mesh", mesh);
  a("materials", materials);
  a("castShadows", castShadows);
}

// ---- Light ----

LocalLight Light::ToLocal() const {
  LocalLight l;
  l.position = transform().position();
  l.direction = transform().forward();
  l.color = color * intensity;
  l.range = range;
  // The cosine of half the cone: a 60 degree spot gives cos(30) = 0.866. A point light gets -1,
  // the cosine of 180 degrees, so every direction counts as inside.
  l.spotCos =
      type == LightType::Spot ? std::cos(glm::radians(std::clamp(spotAngle, 0.0f, 179.0f)) * 0.5f) : -1.0f;
  return l;
}

void Light::Reflect(Archive& a) {
  Component::Reflect(a);
  a("lightType", type);  // "type" names the component in scene files
  a("color", color);
  a("intensity", intensity);
  a("range", range);
  a("spotAngle", spotAngle);
  a("shadows", shadows);
  if (a.reading()) {
    // Zero passes here and in the range check; the scene pass then leaves such a spot or point
    // light out.
    if (!(intensity >= 0.0f)) a.Fail("intensity", "must not be below 0");
    if (!(range >= 0.0f)) a.Fail("range", "must not be below 0");
    if (!(spotAngle > 0.0f && spotAngle < 180.0f)) a.Fail("spotAngle", "must be between 0 and 180 degrees");
  }
}

void RegisterSceneTypes() {
  RegisterSpriteTypes();
  Types::Register<Camera>();
  Types::Register<MeshRenderer>();
  Types::Register<SkinnedMeshRenderer>();
  Types::Register<ParticleSystem>();
  Types::Register<Light>();
  Types::Register<LineRenderer>();
  Types::Register<MeshAsset>();
  RegisterPostProcessTypes();
  RegisterVirtualCameraTypes();
}

}  // namespace engine
