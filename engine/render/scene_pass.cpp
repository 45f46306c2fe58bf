/*
 * Draws the scene for every enabled camera and keeps the renderer's copies of meshes, textures and
 * targets in step with the assets. Draw first gathers renderers, lights and particle systems into
 * member lists, then draws the shadow map, then runs DrawCamera per camera, and last evicts what
 * has gone unused. The caches stamp each entry with the draw counter when it is asked for, and
 * Evict compares those stamps with the same counter. The per-camera lists are members that are
 * cleared and refilled, so their contents hold only until the next camera.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/line_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/post_process.h"
#include "engine/render/skinned_mesh.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The six planes of a view-projection (clip z from -w to w), each pointing inwards.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm indexes column first, so these gather the matrix rows. Clip x >= -w becomes dot(r3 + r0,
  // p) >= 0, and the other five planes follow the same way. They are not normalised, which is
  // enough for a test of sign but not for distances.
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Outside when the box's corner furthest along a plane's normal is still behind it.
bool Outside(const std::array<glm::vec4, 6>& planes, const MeshData::Bounds& b) {
  for (const glm::vec4& p : planes) {
    // Takes the larger or smaller side on each axis by the sign of the normal: (1, -1, 0) picks
    // max.x and min.y. If even that corner is behind the plane, the whole box is.
    glm::vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return true;
  }
  // A box near a frustum corner can lie outside and still be behind no single plane; it is then
  // drawn needlessly, but nothing visible is dropped.
  return false;
}

float DistanceToBox(const glm::vec3& p, const MeshData::Bounds& b) {
  // Clamping gives the nearest point of the box, so a point inside it is at distance 0.
  return glm::length(p - glm::clamp(p, b.min, b.max));
}

}  // namespace

// Gives back everything the caches hold, so the renderer must still be alive at this point.
ScenePass::~ScenePass() {
  for (auto& [key, u] : meshes_) renderer_.DestroyMesh(Mesh{u.handle});
  for (auto& [key, u] : textures_) renderer_.DestroyTexture(Texture{u.handle});
  for (auto& [key, t] : targets_) renderer_.DestroyRenderTarget(t.target);
  for (auto& [key, t] : postTargets_) renderer_.DestroyRenderTarget(t.target);
}

RenderTarget ScenePass::TargetOf(RenderTexture& texture) {
  HeldTarget& held = targets_[&texture];
  held.lastUsed = draws_;
  // The map key is only an address, which a newer texture could reuse, so the owner must match
  // too.
  if (held.target && held.owner.get() == &texture) return held.target;
  if (held.target) renderer_.DestroyRenderTarget(held.target);
  RenderTargetOptions options;
  options.depth = texture.depthBits() > 0;
  options.filter =
      texture.filterMode() == Texture2D::FilterMode::Point ? TextureFilter::Point : TextureFilter::Linear;
  held.owner = Ref<Entity>(&texture);
  held.size = {texture.width(), texture.height()};
  held.target = renderer_.CreateRenderTarget(texture.width(), texture.height(), options);
  // Links the target's colour buffer to the shown texture, so that TextureOf returns it directly
  // when a material uses the picture.
  if (Texture2D* shown = texture.texture())
    shown->SetRendererTexture(renderer_.TargetTexture(held.target), texture.width(), texture.height());
  return held.target;
}

RenderTarget ScenePass::PostTargetOf(Camera& camera, glm::ivec2 size) {
  HeldTarget& held = postTargets_[&camera];
  held.lastUsed = draws_;
  // The size is compared as well, because it follows the camera's viewport and changes with the
  // window.
  if (held.target && held.owner.get() == &camera && held.size == size) return held.target;
  if (held.target) renderer_.DestroyRenderTarget(held.target);
  RenderTargetOptions options;
  // The blur pass reads this depth buffer after the camera has finished.
  options.depthTexture = true;
  held.owner = Ref<Entity>(&camera);
  held.size = size;
  held.target = renderer_.CreateRenderTarget(size.x, size.y, options);
  return held.target;
}

// Returns the uploaded mesh for one part, uploading again only when the asset's version has moved.
// The key for asset 5, part 2 is 5 * 65536 + 2 = 327682.
Mesh ScenePass::MeshOf(MeshAsset& asset, size_t part) {
  // Parts share the asset's key space: its id in the high bits, the part in the low ones.
  Upload& u = meshes_[(asset.id() << 16) | uint64_t(part & 0xffff)];
  u.lastUsed = draws_;
  if (u.handle && u.version == asset.version()) return Mesh{u.handle};
  // A part past the end of the list means the whole mesh, which is how a mesh without parts is
  // drawn as part 0.
  const MeshData& data = part < asset.parts().size() ? asset.parts()[part].data : asset.data();
  if (u.handle && renderer_.UpdateMesh(Mesh{u.handle}, data)) {
    u.version = asset.version();
    return Mesh{u.handle};
  }
  // Reached with a handle only if the update was refused; the old mesh goes before a new one is
  // made. Should the new handle be 0, the test above fails next time and creation is tried again.
  if (u.handle) renderer_.DestroyMesh(Mesh{u.handle});
  u.handle = renderer_.CreateMesh(data).id;
  u.version = asset.version();
  return Mesh{u.handle};
}

Texture ScenePass::TextureOf(Texture2D& texture) {
  // Such a texture belongs to someone else, so it gets no cache entry and Evict never destroys it.
  if (Texture held = texture.rendererTexture()) return held;  // a render target or video frame
  Upload& u = textures_[texture.id()];
  u.lastUsed = draws_;
  if (u.handle && u.version == texture.version()) return Texture{u.handle};
  // A changed picture gets a new texture instead of an update, since UpdateTexture needs matching
  // sizes.
  if (u.handle) renderer_.DestroyTexture(Texture{u.handle});
  TextureOptions options;
  options.filter =
      texture.filterMode == Texture2D::FilterMode::Point ? TextureFilter::Point : TextureFilter::Linear;
  options.wrap = TextureWrap::Repeat;  // room surfaces tile their pictures
  u.handle = renderer_.CreateTexture(texture.image(), options).id;
  u.version = texture.version();
  return Texture{u.handle};
}

void ScenePass::Draw() {
  // Advanced before anything is looked up, so entries used in this draw have age 0 when Evict
  // runs.
  ++draws_;
  World& world = World::current();
  renderers_.clear();
  for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
    // Bent here, after every LateUpdate, so late turns of bones are drawn.
    if (auto* skinned = Cast<SkinnedMeshRenderer>(r); skinned && r->enabled()) skinned->Skin();
    if (r->enabled() && r->mesh) renderers_.push_back(r);
  }

  // The brightest directional light lights every camera; without one only the ambient term is left.
  Lighting lighting;
  lighting.color = glm::vec3(0.0f);
  // Starting below zero lets a light of intensity 0 be chosen. The strict comparison keeps the
  // first of equals: of 1, 1.5 and 1.5, the second wins, and its shadow setting goes with it.
  float brightest = -1.0f;
  bool shadows = false;
  localLights_.clear();
  for (Light* l : world.FindAll<Light>()) {
    if (!l->enabled()) continue;
    if (l->type == LightType::Directional) {
      if (l->intensity > brightest) {
        brightest = l->intensity;
        lighting.direction = l->transform().forward();
        lighting.color = l->color;
        lighting.intensity = l->intensity;
        shadows = l->shadows;
      }
    } else if (l->range > 0.0f && l->intensity > 0.0f) {
      localLights_.push_back(l->ToLocal());
    }
  }
  renderer_.SetLighting(lighting);
  particleSystems_.clear();
  for (ParticleSystem* p : world.FindAll<ParticleSystem>())
    if (p->enabled() && p->particleCount() > 0) particleSystems_.push_back(p);
  // The list must not be empty, because DrawShadowMap starts its box from the first renderer.
  if (shadows && !renderers_.empty()) DrawShadowMap(lighting.direction);

  for (Camera* camera : Camera::allCameras()) DrawCamera(*camera);
  Evict();
}

void ScenePass::DrawShadowMap(const glm::vec3& lightDirection) {
  // One map over the whole scene: right for rooms; a large world would want it fitted to each view.
  MeshData::Bounds scene = renderers_.front()->worldBounds();
  for (MeshRenderer* r : renderers_) {
    MeshData::Bounds b = r->worldBounds();
    scene.min = glm::min(scene.min, b.min);
    scene.max = glm::max(scene.max, b.max);
  }
  glm::vec3 centre = (scene.min + scene.max) * 0.5f;
  // Half the box's diagonal gives a sphere that holds the scene from any light direction. The
  // floor keeps the projection from collapsing when the scene is a single point.
  float radius = std::max(glm::length(scene.max - scene.min) * 0.5f, 0.01f);
  float len = glm::length(lightDirection);
  glm::vec3 dir = len > 0.0f ? lightDirection / len : glm::vec3(0, -1, 0);
  // When the light is almost vertical, the usual up vector would be parallel to it and lookAt
  // would have no sideways axis.
  glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtLH(centre - dir * (radius * 2.0f), centre, up);
  // A 6 x 2 x 3 scene has radius 3.5: the eye stands 7 from the centre, the sphere spans depths
  // 3.5 to 10.5, and the clip planes at 1.75 and 12.25 leave room on both sides.
  glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
  if (!renderer_.BeginShadowPass(proj * view)) return;
  for (MeshRenderer* r : renderers_) {
    // Neither layers nor camera views are checked, so a mesh outside a view can still cast a
    // shadow into it.
    if (!r->castShadows) continue;
    glm::mat4 model = r->transform().localToWorld();
    for (size_t p = 0, n = r->partCount(); p < n; ++p) renderer_.DrawShadowCaster(MeshOf(*r->mesh, p), model);
  }
  renderer_.EndShadowPass();
}

void ScenePass::DrawCamera(Camera& camera) {
  CameraParams params = camera.Params();
  if (RenderTexture* texture = camera.renderTexture()) params.target = TargetOf(*texture);
  glm::ivec2 size = renderer_.screenSize();
  if (params.target) {
    const RenderTargetInfo* info = renderer_.FindRenderTarget(params.target);
    if (info) size = {info->width, info->height};
  }
  // With depth of field the camera draws into a picture of its viewport's size, which is then
  // blurred into its place. A camera that clears nothing loses what lay under it there.
  DepthOfField* dof = nullptr;
  if (camera.postProcessing)
    if (VolumeProfile* profile = Volume::Current()) dof = profile->TryGetDepthOfField();
  glm::ivec4 rect = params.PixelRect(size);
  CameraParams drawn = params;
  RenderTarget post;
  if (dof && rect.z > 0 && rect.w > 0) post = PostTargetOf(camera, {rect.z, rect.w});
  if (post) {
    drawn.target = post;
    // The picture already has the viewport's size, so the camera fills all of it; the blur later
    // places it at rect.
    drawn.viewport = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  // No pass is open after a refusal, so EndCamera must not be called.
  if (!renderer_.BeginCamera(drawn)) return;
  glm::mat4 viewProj = params.ProjectionMatrix(params.Aspect(size)) * params.ViewMatrix();
  std::array<glm::vec4, 6> planes = FrustumPlanes(viewProj);
  glm::vec3 eye = params.position, forward = params.forward();

  items_.clear();
  int culled = 0;
  for (MeshRenderer* r : renderers_) {
    if (!camera.SeesLayer(r->object().layer)) continue;
    MeshData::Bounds b = r->worldBounds();
    if (Outside(planes, b)) {
      ++culled;
      continue;
    }
    // Measured along the view axis to the box's centre. All parts of one renderer share this
    // value, so parts of equal transparency stay in order.
    float depth = glm::dot((b.min + b.max) * 0.5f - eye, forward);
    const MeshAsset& mesh = *r->mesh;
    if (mesh.parts().empty()) {
      bool transparent = !r->materials.empty() && r->materials.front().transparent();
      items_.push_back({r, 0, b, depth, transparent});
      continue;
    }
    for (size_t p = 0; p < mesh.parts().size(); ++p) {
      // Must make the same choice as the material lookup below, a listed material before the
      // file's own, or a part would be sorted into the wrong group.
      bool transparent =
          p < r->materials.size() ? r->materials[p].transparent() : mesh.parts()[p].baseColor.a < 1.0f;
      items_.push_back({r, int(p), b, depth, transparent});
    }
  }
  renderer_.NoteCulled(culled);
  // Opaque first, nearest first (hidden pixels fail the depth test early); then transparent, furthest
  // first, so each blends over what lies behind it. Ties keep the scene's order.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    // Opaque items at depths 5 and 2 with transparent ones at 4 and 9 are drawn as 2, 5, 9, 4.
    return a.transparent ? a.depth > b.depth : a.depth < b.depth;
  });

  for (const Item& item : items_) {
    MeshRenderer& r = *item.renderer;
    const auto part = size_t(item.part);
    Material material(ShaderKind::LitColor);
    Texture2D* picture = nullptr;
    if (part < r.materials.size()) {
      material = r.materials[part].ToMaterial();
      picture = r.materials[part].texture.get();
    } else if (part < r.mesh->parts().size()) {
      // The part's own material from its file.
      const MeshAsset::Part& p = r.mesh->parts()[part];
      picture = p.texture;
      material = Material(picture ? ShaderKind::LitTexture : ShaderKind::LitColor);
      material.color = p.baseColor;
    }
    // Without a picture the texture handle stays empty, which the renderer draws as white.
    if (material.textured() && picture) material.texture = TextureOf(*picture);
    chosen_.clear();
    if (material.lit() && !localLights_.empty()) {
      nearest_.clear();
      for (int i = 0; i < int(localLights_.size()); ++i) {
        // Measured to the renderer's whole box, not its centre, so a lamp beside one end of a long
        // wall still reaches it.
        float d = DistanceToBox(localLights_[size_t(i)].position, item.bounds);
        if (d < localLights_[size_t(i)].range) nearest_.push_back({d, i});
      }
      size_t n = std::min(nearest_.size(), size_t(kMaxLocalLights));
      // Pairs compare by distance and then by index, so equally near lights are taken in list
      // order. Only the first n need sorting.
      std::partial_sort(nearest_.begin(), nearest_.begin() + std::ptrdiff_t(n), nearest_.end());
      for (size_t i = 0; i < n; ++i) chosen_.push_back(localLights_[size_t(nearest_[i].second)]);
    }
    renderer_.DrawMesh(MeshOf(*r.mesh, part), r.transform().localToWorld(), material, chosen_);
  }
  // Lines after the solid meshes, so the depth test hides what stands in front of them.
  for (LineRenderer* line : World::current().FindAll<LineRenderer>())
    if (line->enabled() && camera.SeesLayer(line->object().layer) && line->positionCount() >= 2)
      renderer_.DrawLineStrip(line->WorldPositions(), line->width, line->color);
  DrawParticles(camera, eye, forward);
  // Has to close the pass before the depth-of-field draw, which belongs outside a camera pass.
  renderer_.EndCamera();
  // Sprites join the 2D batch in this camera's viewport, under the interface.
  if (!post)
    sprites_.Draw(renderer_, params, camera.cullingMask, size, [this](Texture2D& t) { return TextureOf(t); });
  if (post)
    renderer_.DrawDepthOfField(post, params.target, rect,
                               {dof->focusDistance, dof->blurStart, dof->blurRange, dof->maxRadius,
                                params.nearClip, params.farClip});
}

void ScenePass::DrawParticles(Camera& camera, const glm::vec3& eye, const glm::vec3& forward) {
  particleOrder_.clear();
  for (ParticleSystem* p : particleSystems_)
    if (camera.SeesLayer(p->object().layer))
      particleOrder_.push_back({glm::dot(p->worldCentre() - eye, forward), p});
  // Whole systems are ordered by their centres, furthest first, so nearer ones blend over those
  // behind.
  std::stable_sort(particleOrder_.begin(), particleOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, p] : particleOrder_) {
    if (depth < 0.0f) continue;  // behind the camera
    quads_.clear();
    p->AppendQuads(quads_);
    renderer_.DrawParticles(quads_, p->blend);
  }
}

void ScenePass::Evict() {
  auto sweep = [this](auto& cache, auto destroy) {
    for (auto it = cache.begin(); it != cache.end();) {
      // With a keepFrames of 5, an entry last used in draw 10 is dropped in draw 16.
      if (draws_ - it->second.lastUsed > keepFrames) {
        destroy(it->second.handle);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(meshes_, [this](uint32_t h) { renderer_.DestroyMesh(Mesh{h}); });
  sweep(textures_, [this](uint32_t h) { renderer_.DestroyTexture(Texture{h}); });
  // A released render texture gives its target back at once; a camera's picture once it stops using it.
  auto let = [this](auto& held, bool byUse) {
    for (auto it = held.begin(); it != held.end();) {
      if (!it->second.owner || (byUse && draws_ - it->second.lastUsed > keepFrames)) {
        renderer_.DestroyRenderTarget(it->second.target);
        it = held.erase(it);
      } else {
        ++it;
      }
    }
  };
  // Not dropped by age: TextureOf can go on showing the picture without touching this stamp, even
  // when no camera draws into it.
  let(targets_, false);
  let(postTargets_, true);
}

}  // namespace engine
