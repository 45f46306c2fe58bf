/*
 * A countdown in Update sets off Scan, which gathers nearby colliders, tests the object of each
 * with IsInSight and keeps those that pass in Objects. Sees and seesAnything only read that list,
 * so between scans their answers are as old as the last one.
 */
#include "extras/gallery/ai/AISensor.h"

#include <algorithm>
#include <cmath>

#include "engine/data/archive.h"
#include "engine/scene/world.h"

// 30 scans a second gives 1/30 s; zero or less gives 0, which scans on every frame that takes
// time.
void AISensor::Start() { scanInterval = scanFrequency > 0 ? 1.0f / float(scanFrequency) : 0.0f; }

void AISensor::Update() {
  scanTimer -= engine::time().deltaTime;
  if (scanTimer < 0.0f) {
    scanTimer = scanInterval;
    Scan();
  }
}

void AISensor::Scan() {
  _colliders = engine::Physics::OverlapSphere(transform().position(), distance, layers, true);
  if (_colliders.size() > size_t(kBufferSize)) _colliders.resize(kBufferSize);
  count = int(_colliders.size());
  Objects.clear();
  for (engine::Collider* c : _colliders)
    if (c && IsInSight(c->object())) Objects.push_back(&c->object());
}

bool AISensor::IsInSight(const engine::Object& o) const {
  const glm::vec3 origin = transform().position();
  const glm::vec3 dest = o.transform().position();
  const glm::vec3 d = dest - origin;
  if (d.y < 0.0f || d.y > height) return false;
  // Only the sideways offset counts toward the angle; height has its own test above. Straight
  // overhead there is no direction, so the angle test is skipped.
  glm::vec3 flat(d.x, 0.0f, d.z);
  if (glm::dot(flat, flat) > 0.0f) {
    const glm::vec3 ahead = transform().forward();
    const float lengths = glm::length(flat) * glm::length(ahead);
    const float cosine = lengths > 0.0f ? std::clamp(glm::dot(flat, ahead) / lengths, -1.0f, 1.0f) : 1.0f;
    if (glm::degrees(std::acos(cosine)) > angle) return false;
  }
  // With characterHeight 1.5 the ray runs from 0.75 above the sensor to 1.5 above the target's
  // origin.
  const glm::vec3 from(origin.x, origin.y + characterHeight * 0.5f, origin.z);
  const glm::vec3 to(dest.x, dest.y + characterHeight, dest.z);
  const glm::vec3 line = to - from;
  const float length = glm::length(line);
  if (length > 0.0f && engine::Physics::Raycast(from, line, length, occlusionLayers, true)) return false;
  return true;
}

bool AISensor::Sees(const engine::Object* o) const {
  return o && std::find(Objects.begin(), Objects.end(), o) != Objects.end();
}

void AISensor::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("distance", distance);
  a("angle", angle);
  a("height", height);
  a("characterHeight", characterHeight);
  a("meshcolor", meshcolor);
  a("scanFrequency", scanFrequency);
  a("layers", layers);
  a("occlusionLayers", occlusionLayers);
}
