/*
 * Turns a world's static colliders into triangles for the bake, one shape at a time.
 * IsStaticForNavigation picks the colliders here and also the floors that agents are set on, so a
 * change to it affects both. Boxes and meshes are scaled by their matrix, while spheres and
 * capsules get scaled sizes beforehand, because an uneven scale in the matrix would distort them.
 */
#include "engine/navigation/static_geometry.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_asset.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Round shapes need few facets: the heightfield cells are coarser than they are.
constexpr int kRoundSegments = 12;
constexpr int kRoundRings = 6;

glm::mat4 Unscaled(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}
// The simulation ignores the sign of a scale; a mirrored floor would otherwise face down.
glm::mat4 AbsScaled(const Transform& t) { return glm::scale(Unscaled(t), glm::abs(t.lossyScale())); }

}  // namespace

bool IsStaticForNavigation(const Collider& c) {
  if (!c.alive() || !c.isActiveAndEnabled() || c.isTrigger) return false;
  if (Cast<CharacterBody>(const_cast<Collider*>(&c))) return false;
  Rigidbody* body = c.attachedRigidbody();
  return !body || !body->isActiveAndEnabled() || body->isKinematic;
}

NavGeometry GatherStaticGeometry(World& world, const Scene* scene) {
  NavGeometry g;
  for (Collider* c : world.FindAll<Collider>()) {
    if (scene && c->object().scene() != scene) continue;
    if (!IsStaticForNavigation(*c)) continue;
    const Transform& t = c->transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    if (auto* box = Cast<BoxCollider>(c)) {
      MeshData m = MakeBox(glm::abs(box->size));
      g.Add(m.positions, m.indices, AbsScaled(t) * glm::translate(glm::mat4(1.0f), box->center), true);
    } else if (auto* sphere = Cast<SphereCollider>(c)) {
      // Scaled as the simulation scales it: by the largest axis.
      float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
      MeshData m = MakeSphere(r, kRoundSegments, kRoundRings);
      // Unscaled leaves the scale out, so the centre offset takes it here; the radius already has
      // it.
      g.Add(m.positions, m.indices, Unscaled(t) * glm::translate(glm::mat4(1.0f), sphere->center * scale),
            true);
    } else if (auto* capsule = Cast<CapsuleCollider>(c)) {
      // Clamped because it indexes scale below.
      const int axis = std::clamp(capsule->direction, 0, 2);
      float across = axis == 0   ? std::max(scale.y, scale.z)
                     : axis == 1 ? std::max(scale.x, scale.z)
                                 : std::max(scale.x, scale.y);
      float r = std::abs(capsule->radius) * across;
      // Along x, with radius 0.5, height 2 and scale (4, 1, 2), across is 2, r is 1 and h is 8.
      float h = std::max(std::abs(capsule->height) * scale[axis], 2 * r);
      MeshData m = MakeCapsule(r, h, kRoundSegments, kRoundRings / 2);
      glm::mat4 turn(1.0f);  // the made capsule runs along y
      // Turns +y onto +x; the next case turns +y onto +z.
      if (axis == 0) turn = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 0, 1));
      if (axis == 2) turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
      g.Add(m.positions, m.indices,
            Unscaled(t) * glm::translate(glm::mat4(1.0f), capsule->center * scale) * turn, true);
    } else if (auto* mesh = Cast<MeshCollider>(c)) {
      // A mesh collider with no mesh set adds nothing.
      if (const MeshAsset* asset = mesh->sharedMesh.get())
        g.Add(asset->data().positions, asset->data().indices, AbsScaled(t), mesh->convex);
    }
  }
  return g;
}

}  // namespace engine
