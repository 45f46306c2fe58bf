/*
 * Answers path, nearest-point and ray queries against the mesh of the current world's NavSystem,
 * through Detour. A path or ray first snaps its start to the mesh with Nearest, which also gives
 * the polygon Detour begins from; SamplePosition searches with the caller's distance instead. With
 * no world or no mesh, the queries return an invalid path or nothing.
 */
#include "engine/navigation/navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <limits>

#include "engine/navigation/nav_system.h"

namespace engine {

namespace {

// Bounds the polygons of a path and its corners alike. A route over more polygons is cut off
// there, so its last polygon is not the goal's and it is reported as partial.
constexpr int kMaxPathPolys = 512;

NavSystem* Current() { return World::exists() ? &NavSystem::Of(World::current()) : nullptr; }

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float NavPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
  return d;
}

bool NavMesh::hasMesh() { return data() != nullptr; }

const NavMeshData* NavMesh::data() {
  NavSystem* s = Current();
  return s ? s->mesh() : nullptr;
}

NavPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
  NavPath path;
  NavSystem* s = Current();
  glm::vec3 start, end;
  uint64_t startPoly = 0, endPoly = 0;
  // Each early return leaves path with its default status, Invalid, and no corners.
  if (!s || !s->Nearest(from, start, startPoly) || !s->Nearest(to, end, endPoly)) return path;
  dtNavMeshQuery* q = s->mesh()->query();
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const float a[3] = {start.x, start.y, start.z}, b[3] = {end.x, end.y, end.z};
  dtStatus status = q->findPath(dtPolyRef(startPoly), dtPolyRef(endPoly), a, b, &s->filter(), polys, &npolys,
                                kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return path;
  float last[3] = {b[0], b[1], b[2]};
  const bool partial = polys[npolys - 1] != dtPolyRef(endPoly);
  // A partial path ends at the point of its last polygon nearest the goal.
  if (partial && dtStatusFailed(q->closestPointOnPoly(polys[npolys - 1], b, last, nullptr))) return path;
  float corners[kMaxPathPolys * 3];
  int ncorners = 0;
  // The polygons are only a corridor; this pulls a line tight through it and gives the points
  // where the path turns.
  if (dtStatusFailed(
          q->findStraightPath(a, last, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPathPolys)))
    return path;
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(V(&corners[i * 3]));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) {
  NavSystem* s = Current();
  // The negated comparison rejects NaN as well. One sum tests all three coordinates, since an
  // infinity or NaN in one of them spreads to it.
  if (!s || !s->mesh() || !(maxDistance >= 0) || !std::isfinite(point.x + point.y + point.z))
    return std::nullopt;
  const float centre[3] = {point.x, point.y, point.z};
  // Caps the search box, so an infinite maxDistance is accepted too.
  const float r = std::min(maxDistance, 1e4f);
  const float half[3] = {r, r, r};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(s->mesh()->query()->findNearestPoly(centre, half, &s->filter(), &ref, nearest)) || !ref)
    return std::nullopt;
  NavMeshHit hit;
  hit.position = V(nearest);
  hit.distance = glm::distance(point, hit.position);
  hit.hit = true;
  // With maxDistance 1, a point 0.9 away along both x and z is in the box but about 1.27 off.
  if (hit.distance > maxDistance) return std::nullopt;  // the search box reaches past the sphere
  return hit;
}

std::optional<NavMeshHit> NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to) {
  NavMeshHit out;
  NavSystem* s = Current();
  glm::vec3 start;
  uint64_t poly = 0;
  if (!s || !s->Nearest(from, start, poly)) return std::nullopt;
  const float a[3] = {start.x, start.y, start.z}, b[3] = {to.x, to.y, to.z};
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  if (dtStatusFailed(s->mesh()->query()->raycast(dtPolyRef(poly), a, b, &s->filter(), &t, normal, polys,
                                                 &npolys, kMaxPathPolys)))
    return out;
  // Detour sets t to a huge value when nothing stops the ray. Otherwise t is the fraction of the
  // way covered: 0.25 of an 8 unit ray ends 2 units on.
  if (t > 1.0f) {  // reached the end: the ray answers the height of the mesh there
    out.position = to;
    float h = 0;
    if (npolys > 0 && dtStatusSucceed(s->mesh()->query()->getPolyHeight(polys[npolys - 1], b, &h)))
      out.position.y = h;
  } else {
    out.position = start + (to - start) * t;
    out.normal = V(normal);
    out.hit = true;
  }
  out.distance = glm::distance(start, out.position);
  return out;
}

#ifndef NDEBUG
MeshData NavMesh::DebugMesh() {
  MeshData m;
  const NavMeshData* d = data();
  if (!d) return m;
  const dtNavMesh* nav = d->mesh();
  constexpr float kLift = 0.02f;  // above the floor it lies on, so both show
  for (int i = 0; i < nav->getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav->getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        const unsigned char* t = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners, and the rest count on into the
          // detail vertices: with 4 corners, index 5 is detail vertex vertBase + 1.
          const float* v = t[k] < poly.vertCount
                               ? &tile->verts[poly.verts[t[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          m.indices.push_back(uint32_t(m.positions.size()));
          m.positions.push_back(V(v) + glm::vec3(0, kLift, 0));
        }
      }
    }
  }
  return m;
}
#endif

}  // namespace engine
