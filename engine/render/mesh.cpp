#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

MeshData::Bounds MeshData::bounds() const {
  Bounds b;
  if (positions.empty()) return b;
  b.min = b.max = positions.front();
  for (const auto& p : positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

std::string MeshData::Check() const {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n)
    return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " positions";
  if (!uvs.empty() && uvs.size() != n)
    return std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " positions";
  if (!colors.empty() && colors.size() != n)
    return std::to_string(colors.size()) + " colours for " + std::to_string(n) + " positions";
  if (joints.size() != weights.size() || (!joints.empty() && joints.size() != n))
    return std::to_string(joints.size()) + " joint sets and " + std::to_string(weights.size()) +
           " weight sets for " + std::to_string(n) + " positions";
  if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices do not make whole triangles";
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n)
      return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is past " +
             std::to_string(n) + " positions";
  return {};
}

void MeshData::ComputeNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Unnormalised: its length is twice the area, which weights the sum.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

namespace {

void AddQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // a b c d go round the quad so that cross(b - a, c - a) is the outward normal.
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

MeshData MakeBox(glm::vec3 size) {
  MeshData m;
  const glm::vec3 h = size * 0.5f;
  struct Face {
    glm::vec3 normal, up;  // up: where the top of a texture goes on the face
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    auto base = uint32_t(m.positions.size());
    // Seen from outside (left-handed), right is cross(normal, up): textures read unmirrored.
    const glm::vec3 right = glm::cross(f.normal, f.up);
    const glm::vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
      m.positions.push_back((f.normal + right * c.x + f.up * c.y) * h);
      m.normals.push_back(f.normal);
      m.uvs.push_back(c * 0.5f + 0.5f);
    }
    AddQuad(m, base, base + 1, base + 2, base + 3);
  }
  return m;
}

namespace {

// Rings of vertices from the top down: each ring is (y, radius) with a normal given by the caller.
struct Ring {
  float y;
  float radius;
  float normalY;  // y of the normal; the horizontal part is sqrt(1 - normalY^2)
  float v;
};

MeshData Lathe(const std::vector<Ring>& rings, int segments) {
  MeshData m;
  const float tau = glm::two_pi<float>();
  for (const Ring& r : rings) {
    float horizontal = std::sqrt(std::max(0.0f, 1.0f - r.normalY * r.normalY));
    for (int s = 0; s <= segments; ++s) {  // the seam is doubled so uvs wrap cleanly
      float t = float(s) / float(segments);
      float a = t * tau;
      glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
      m.positions.push_back({dir.x * r.radius, r.y, dir.z * r.radius});
      m.normals.push_back(glm::normalize(glm::vec3(dir.x * horizontal, r.normalY, dir.z * horizontal)));
      m.uvs.push_back({t, r.v});
    }
  }
  const auto stride = uint32_t(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      uint32_t a = i * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
      // Ring i is above ring i + 1; going round with the angle, this order faces outward.
      bool topPole = rings[i].radius == 0.0f, bottomPole = rings[i + 1].radius == 0.0f;
      if (topPole) {
        m.indices.insert(m.indices.end(), {a, c, d});
      } else if (bottomPole) {
        m.indices.insert(m.indices.end(), {a, b, d});
      } else {
        AddQuad(m, a, b, c, d);
      }
    }
  }
  return m;
}

}  // namespace

MeshData MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Ring> list;
  for (int i = 0; i <= rings; ++i) {
    float phi = glm::pi<float>() * float(i) / float(rings);  // 0 at the top
    float y = std::cos(phi);
    float r = i == 0 || i == rings ? 0.0f : std::sin(phi);
    list.push_back({y * radius, r * radius, y, 1.0f - float(i) / float(rings)});
  }
  return Lathe(list, segments);
}

MeshData MakeCapsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  height = std::max(height, 2.0f * radius);
  const float half = height * 0.5f - radius;  // centre of each cap
  std::vector<Ring> list;
  auto v = [&](float y) { return height > 0.0f ? y / height + 0.5f : 0.5f; };
  for (int i = 0; i <= capRings; ++i) {  // top cap, pole to equator
    float phi = glm::half_pi<float>() * float(i) / float(capRings);
    float y = half + std::cos(phi) * radius;
    list.push_back({y, i == 0 ? 0.0f : std::sin(phi) * radius, std::cos(phi), v(y)});
  }
  for (int i = 0; i <= capRings; ++i) {  // bottom cap, equator to pole
    float phi = glm::half_pi<float>() + glm::half_pi<float>() * float(i) / float(capRings);
    float y = -half + std::cos(phi) * radius;
    list.push_back({y, i == capRings ? 0.0f : std::sin(phi) * radius, std::cos(phi), v(y)});
  }
  return Lathe(list, segments);
}

MeshData MakePlane(float width, float depth, int divisions) {
  divisions = std::max(divisions, 1);
  MeshData m;
  const auto n = uint32_t(divisions + 1);
  for (uint32_t iz = 0; iz < n; ++iz) {
    for (uint32_t ix = 0; ix < n; ++ix) {
      float u = float(ix) / float(divisions), w = float(iz) / float(divisions);
      m.positions.push_back({(u - 0.5f) * width, 0.0f, (w - 0.5f) * depth});
      m.normals.push_back({0.0f, 1.0f, 0.0f});
      m.uvs.push_back({u, w});
    }
  }
  for (uint32_t iz = 0; iz < uint32_t(divisions); ++iz) {
    for (uint32_t ix = 0; ix < uint32_t(divisions); ++ix) {
      uint32_t a = iz * n + ix;
      // cross(+z, +x) = +y: go from a toward +z first.
      AddQuad(m, a, a + n, a + n + 1, a + 1);
    }
  }
  return m;
}

}  // namespace engine
