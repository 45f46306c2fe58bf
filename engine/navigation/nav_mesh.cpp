/*
 * Bakes world-space triangles into a tiled navigation mesh and cuts obstacles out of it while it
 * stands. Build takes each tile through Recast as far as heightfield layers, stores those in a
 * Detour tile cache, then has the cache turn them into polygons of the mesh. AddCarve and
 * RemoveCarve queue changes in the same cache, and Update works the queue off, rebuilding touched
 * tiles from the stored layers without the source triangles. The cache calls back into objects
 * held in Parts, so Parts has to outlive it.
 */
#include "engine/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "engine/data/archive.h"

namespace engine {

namespace {

// Floors stacked in one tile column: a room with a gallery above it needs two.
constexpr int kLayersPerTile = 4;
// Each piece of a carve takes one obstacle, so a carve cut into 64 pieces uses a sixteenth of
// them.
constexpr int kMaxObstacles = 1024;
// A carve larger than this many tiles is refused: the cache would have to hold it as too many pieces.
constexpr int kMaxPiecesPerCarve = 64;
// Bounds how far one search can spread: a path that needs more nodes comes back partial.
constexpr int kQueryNodes = 4096;
// Detour's query filter passes a polygon when its flags share a bit with the filter's, so a
// polygon with flags 0 is walked by nobody.
constexpr unsigned short kWalkableFlag = 1;

// The layers are small and baked once; storing them as they are costs less than packing them.
struct CopyCompressor final : dtTileCacheCompressor {
  // A copy is as long as its source, so the cache needs no slack when it sizes the buffer.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxSize, int* compressedSize) override {
    if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, size_t(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, size_t(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon a tile keeps is walkable (carved and unwalkable cells make none); the count shows which
// tiles a change rebuilt.
struct MarkWalkable final : dtTileCacheMeshProcess {
  int built = 0;
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    ++built;
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] != 0 ? kWalkableFlag : 0;
  }
};

// The smallest power of two not below v, and 1 for v of 1 or less: 80 gives 128. Build's limit on
// tiles keeps v within 16384, far from where the shift would overflow.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
// The logarithm rounded down, exact for the powers of two passed in: 128 gives 7.
int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Owns one Recast buffer for the length of a tile's bake.
template <class T, void (*Free)(T*)>
struct Owned {
  // The destructor frees it on each way out, including the early failures in Build. Do not copy an
  // Owned: both copies would free the same buffer.
  T* p;
  ~Owned() { Free(p); }
};

// Fills the columns of the heightfield that a convex solid covers, from its lowest to its highest
// surface, as unwalkable: its top surface's own span, rasterised beside it, decides the walking.
void FillSolid(rcContext& ctx, rcHeightfield& hf, const NavGeometry& g, std::pair<int, int> solid,
               int mergeClimb) {
  const float* v = g.vertices.data();
  const int* tris = g.triangles.data() + solid.first * 3;
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < solid.second * 3; ++i)
    for (int k = 0; k < 3; ++k)
      lo[k] = std::min(lo[k], v[tris[i] * 3 + k]), hi[k] = std::max(hi[k], v[tris[i] * 3 + k]);
  // The solid's box in cells, cut to this tile's heightfield. For a solid wholly outside the tile
  // the first index exceeds the last and the loops do nothing, so callers need not sort solids by
  // tile.
  const int x0 = std::max(0, int(std::floor((lo[0] - hf.bmin[0]) / hf.cs)));
  const int x1 = std::min(hf.width - 1, int(std::floor((hi[0] - hf.bmin[0]) / hf.cs)));
  const int z0 = std::max(0, int(std::floor((lo[2] - hf.bmin[2]) / hf.cs)));
  const int z1 = std::min(hf.height - 1, int(std::floor((hi[2] - hf.bmin[2]) / hf.cs)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const float px = hf.bmin[0] + (float(x) + 0.5f) * hf.cs, pz = hf.bmin[2] + (float(z) + 0.5f) * hf.cs;
      float ymin = 1e30f, ymax = -1e30f;
      for (int t = 0; t < solid.second; ++t) {
        const float* a = &v[tris[t * 3] * 3];
        const float* b = &v[tris[t * 3 + 1] * 3];
        const float* c = &v[tris[t * 3 + 2] * 3];
        // Where the vertical line through the cell's centre meets the triangle, if it does.
        const float d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
        // d is twice the signed area of the triangle seen from above; a vertical face has none,
        // and dividing by it would give meaningless weights.
        if (std::abs(d) < 1e-12f) continue;  // seen edge-on from above
        // u, w and 1 - u - w weigh corners a, b and c. All three lie in [0, 1] when the point is
        // inside, and the same weights give the height there.
        const float u = ((b[2] - c[2]) * (px - c[0]) + (c[0] - b[0]) * (pz - c[2])) / d;
        const float w = ((c[2] - a[2]) * (px - c[0]) + (a[0] - c[0]) * (pz - c[2])) / d;
        if (u < 0 || w < 0 || u + w > 1) continue;
        const float y = u * a[1] + w * b[1] + (1 - u - w) * c[1];
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
      }
      // No triangle lies over this cell's centre, so ymin and ymax still hold their starting
      // values. This happens in the corners of the box round a turned solid.
      if (ymin > ymax) continue;
      const float top = hf.bmax[1] - hf.bmin[1];
      // Heights become cells above the tile's floor, rounded outward: with cells of 0.1, a solid
      // from 0.25 to 0.97 fills 2 to 10. A flat one still gets a cell, as smax is at least smin +
      // 1.
      const int smin = std::clamp(int(std::floor((ymin - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
      const int smax = std::clamp(int(std::ceil((std::min(ymax, top + hf.bmin[1]) - hf.bmin[1]) / hf.ch)),
                                  smin + 1, RC_SPAN_MAX_HEIGHT);
      // Where this overlaps a span whose top is within mergeClimb cells, Recast merges the two and
      // keeps the higher area, so a walkable top surface stays walkable although the fill itself
      // is not.
      rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA, mergeClimb);
    }
  }
}

}  // namespace

// The cache keeps pointers to alloc, compressor and process, so they live here at a fixed address
// for as long as it does. carves maps the id given to a caller to the obstacles its pieces became.
struct NavMeshData::Parts {
  dtTileCacheAlloc alloc;
  CopyCompressor compressor;
  MarkWalkable process;
  std::unordered_map<uint32_t, std::vector<dtObstacleRef>> carves;
  // Raised before use, so the first id is 1 and 0 stays free to mean failure.
  uint32_t lastCarve = 0;
};

void NavBuildSettings::Reflect(Archive& a) {
  a("agentRadius", agentRadius);
  a("agentHeight", agentHeight);
  a("maxClimb", maxClimb);
  a("maxSlope", maxSlope);
  a("cellSize", cellSize);
  a("cellHeight", cellHeight);
  a("tileSize", tileSize);
}

void NavGeometry::Add(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                      const glm::mat4& m, bool convexSolid) {
  // Every mesh added shares one vertex array, so its indices shift by the vertices already there:
  // after 8 vertices, index 2 is stored as 10.
  const int base = int(vertices.size() / 3);
  const int firstTriangle = int(triangleCount());
  for (const glm::vec3& p : positions) {
    glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
    vertices.insert(vertices.end(), {w.x, w.y, w.z});
  }
  const size_t n = positions.size();
  // One or two indices left over at the end are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;  // a broken index
    triangles.insert(triangles.end(),
                     {base + int(indices[i]), base + int(indices[i + 1]), base + int(indices[i + 2])});
  }
  // The run counts the triangles kept, not those passed in, and a solid that kept none is not
  // recorded.
  if (convexSolid && int(triangleCount()) > firstTriangle)
    solids.emplace_back(firstTriangle, int(triangleCount()) - firstTriangle);
}

NavMeshData::~NavMeshData() {
  // The cache and the query go before the mesh they work on, and this body runs before parts_ is
  // destroyed. After a Build that failed early some of these are null, which the Detour free
  // functions accept.
  dtFreeTileCache(cache_);
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                                std::string* error) {
  // Returning from Build through here also destroys what was made so far, since data and the Owned
  // buffers clean up after themselves. The caller may pass a null error.
  auto fail = [&](std::string message) -> std::unique_ptr<NavMeshData> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  auto finite = [](float v) { return std::isfinite(v); };
  // Finiteness is tested apart because every comparison with NaN is false, so a NaN would slip
  // through the range tests.
  if (!finite(s.agentRadius) || s.agentRadius < 0 || !finite(s.agentHeight) || s.agentHeight <= 0 ||
      !finite(s.maxClimb) || s.maxClimb < 0 || !finite(s.maxSlope) || s.maxSlope <= 0 || s.maxSlope >= 90 ||
      !finite(s.cellSize) || s.cellSize < 0.01f || !finite(s.cellHeight) || s.cellHeight < 0.01f ||
      s.tileSize < 8)
    return fail("settings out of range");
  if (geometry.empty()) return fail("no static colliders to bake");

  // Clearance and radius round up and climb rounds down, so rounding never admits a tighter gap or
  // a higher step. The default settings give 20, 4 and 4 cells.
  const int walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
  const int walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
  const int walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
  // Each tile is baked with extra cells round it, so that erosion at its edge sees the walls of
  // its neighbours. By default the border is 4 + 3 = 7 and a side is 32 + 14 = 46 cells.
  const int border = walkableRadius + 3;
  const int layerSide = s.tileSize + 2 * border;
  // The layers store their cells in bytes.
  if (layerSide > 255 || walkableHeight > 255 || walkableHeight < 3)
    return fail("tile size, agent radius and height too large for the cell size");

  const float* verts = geometry.vertices.data();
  const int nv = int(geometry.vertices.size() / 3);
  const int nt = int(geometry.triangleCount());
  float bmin[3], bmax[3];
  rcCalcBounds(verts, nv, bmin, bmax);
  for (float v : {bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2]})
    if (!finite(v)) return fail("geometry with a point that is not finite");
  bmax[1] += s.agentHeight;  // room to stand on the highest surface
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
  // Rounds up, so a partly filled last tile counts: 100 cells at 32 a tile make 4 tiles.
  const int tw = (gw + s.tileSize - 1) / s.tileSize, th = (gh + s.tileSize - 1) / s.tileSize;
  const long long tiles = (long long)tw * th;
  // Tile and polygon numbers share 22 bits of a polygon's reference.
  if (tiles <= 0 || tiles * kLayersPerTile > (1 << 14)) return fail("area too large for the cell size");

  auto data = std::unique_ptr<NavMeshData>(new NavMeshData());
  data->settings_ = s;
  data->parts_ = std::make_unique<Parts>();
  data->tileCount_ = int(tiles);

  const int maxTiles = NextPow2(int(tiles) * kLayersPerTile);
  // For 20 tile columns: 80 layers, 128 slots, 7 bits, which leaves 15 bits or 32768 polygons a
  // tile. Detour keeps the other 10 bits of a 32-bit reference as a salt that tells a reused slot
  // from its earlier tile.
  const int tileBits = std::min(Log2(maxTiles), 14);
  dtNavMeshParams np{};
  std::copy(bmin, bmin + 3, np.orig);
  np.tileWidth = float(s.tileSize) * s.cellSize;
  np.tileHeight = np.tileWidth;
  np.maxTiles = maxTiles;
  np.maxPolys = 1 << (22 - tileBits);
  data->mesh_ = dtAllocNavMesh();
  if (!data->mesh_ || dtStatusFailed(data->mesh_->init(&np))) return fail("navigation mesh not made");
  data->query_ = dtAllocNavMeshQuery();
  if (!data->query_ || dtStatusFailed(data->query_->init(data->mesh_, kQueryNodes)))
    return fail("navigation query not made");

  dtTileCacheParams tp{};
  // Origin and tile size must match the mesh's parameters above, because both place a tile by its
  // tx and ty.
  std::copy(bmin, bmin + 3, tp.orig);
  tp.cs = s.cellSize;
  tp.ch = s.cellHeight;
  tp.width = s.tileSize;
  tp.height = s.tileSize;
  // The cache takes the agent's measures in world units, while the Recast calls below take cells.
  tp.walkableHeight = s.agentHeight;
  tp.walkableRadius = s.agentRadius;
  tp.walkableClimb = s.maxClimb;
  tp.maxSimplificationError = 1.3f;
  tp.maxTiles = int(tiles) * kLayersPerTile;
  tp.maxObstacles = kMaxObstacles;
  Parts& parts = *data->parts_;
  data->cache_ = dtAllocTileCache();
  if (!data->cache_ ||
      dtStatusFailed(data->cache_->init(&tp, &parts.alloc, &parts.compressor, &parts.process)))
    return fail("tile cache not made");

  rcContext ctx(false);
  std::vector<unsigned char> areas(size_t(nt), 0);
  // Sets just the triangles that face up within the slope; the rest keep the 0 they start with,
  // which is Recast's unwalkable area.
  rcMarkWalkableTriangles(&ctx, s.maxSlope, verts, nv, geometry.triangles.data(), nt, areas.data());

  // Each triangle's extent across, to hand every tile only the triangles that reach it.
  std::vector<float> triMin(size_t(nt) * 2), triMax(size_t(nt) * 2);
  for (int t = 0; t < nt; ++t) {
    for (int axis = 0; axis < 2; ++axis) {
      const int k = axis == 0 ? 0 : 2;
      float lo = verts[geometry.triangles[size_t(t) * 3] * 3 + k], hi = lo;
      for (int c = 1; c < 3; ++c) {
        float v = verts[geometry.triangles[size_t(t) * 3 + size_t(c)] * 3 + k];
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      // Two entries per triangle: x first, then z.
      triMin[size_t(t) * 2 + size_t(axis)] = lo;
      triMax[size_t(t) * 2 + size_t(axis)] = hi;
    }
  }

  const float tileWorld = float(s.tileSize) * s.cellSize;
  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      float tbmin[3] = {bmin[0] + float(tx) * tileWorld, bmin[1], bmin[2] + float(ty) * tileWorld};
      float tbmax[3] = {bmin[0] + float(tx + 1) * tileWorld, bmax[1], bmin[2] + float(ty + 1) * tileWorld};
      tbmin[0] -= float(border) * s.cellSize, tbmin[2] -= float(border) * s.cellSize;
      tbmax[0] += float(border) * s.cellSize, tbmax[2] += float(border) * s.cellSize;

      tileTris.clear();
      tileAreas.clear();
      for (int t = 0; t < nt; ++t) {
        // The bounds include the border, so a triangle near an edge goes to several tiles.
        if (triMax[size_t(t) * 2] < tbmin[0] || triMin[size_t(t) * 2] > tbmax[0] ||
            triMax[size_t(t) * 2 + 1] < tbmin[2] || triMin[size_t(t) * 2 + 1] > tbmax[2])
          continue;
        tileTris.insert(tileTris.end(), geometry.triangles.begin() + t * 3,
                        geometry.triangles.begin() + t * 3 + 3);
        tileAreas.push_back(areas[size_t(t)]);
      }
      if (tileTris.empty()) continue;

      Owned<rcHeightfield, rcFreeHeightField> hf{rcAllocHeightfield()};
      if (!hf.p ||
          !rcCreateHeightfield(&ctx, *hf.p, layerSide, layerSide, tbmin, tbmax, s.cellSize, s.cellHeight))
        return fail("heightfield not made");
      if (!rcRasterizeTriangles(&ctx, verts, nv, tileTris.data(), tileAreas.data(), int(tileAreas.size()),
                                *hf.p, walkableClimb))
        return fail("triangles not rasterised");
      for (const auto& solid : geometry.solids) FillSolid(ctx, *hf.p, geometry, solid, walkableClimb);
      // This filter makes low steps walkable again, and the two after it take away ledges and
      // spots without headroom. Run later, it could bring back spans they had cleared.
      rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf.p);
      rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf.p);
      rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf.p);
      Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
      if (!chf.p || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf.p, *chf.p))
        return fail("compact heightfield not made");
      if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf.p)) return fail("walkable area not eroded");
      Owned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> lset{rcAllocHeightfieldLayerSet()};
      // Passing the border cuts it off again, now that erosion has used it: the layers come out
      // tileSize cells a side.
      if (!lset.p || !rcBuildHeightfieldLayers(&ctx, *chf.p, border, walkableHeight, *lset.p))
        return fail("heightfield layers not made");

      // Floors beyond the limit are left out without an error, since the cache and the mesh have
      // room for just this many per column.
      for (int i = 0; i < std::min(lset.p->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset.p->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        header.width = (unsigned char)layer.width;
        header.height = (unsigned char)layer.height;
        header.minx = (unsigned char)layer.minx;
        header.maxx = (unsigned char)layer.maxx;
        header.miny = (unsigned char)layer.miny;
        header.maxy = (unsigned char)layer.maxy;
        header.hmin = (unsigned short)layer.hmin;
        header.hmax = (unsigned short)layer.hmax;
        unsigned char* bytes = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&parts.compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &bytes, &size)))
          return fail("tile layer not made");
        // With this flag the cache owns the bytes once it has taken them; on failure they are
        // still ours to free.
        if (dtStatusFailed(data->cache_->addTile(bytes, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
          dtFree(bytes);
          return fail("tile layer not kept");
        }
      }
    }
  }
  // Adding layers made no polygons yet. Building them here runs the process callback, which is why
  // tilesBuilt starts at the bake's own count.
  for (int ty = 0; ty < th; ++ty)
    for (int tx = 0; tx < tw; ++tx) data->cache_->buildNavMeshTilesAt(tx, ty, data->mesh_);
  if (data->polygonCount() == 0) return fail("nothing walkable");
  return data;
}

uint32_t NavMeshData::AddCarve(const NavCarve& c) {
  // The cache cuts an obstacle into a few tiles only: a large one is cut as pieces a tile across at
  // most (a turned box reaches 1.41 times its longest half each way).
  const float tileWorld = float(settings_.tileSize) * settings_.cellSize;
  // 1.415 lies just above the square root of 2, so a piece fits within one tile's width at any
  // yaw. By default that is 4.8 / 2.83, or about 1.69.
  const float mostHalf = tileWorld / (2.0f * 1.415f);
  // Checked before the sizes are turned into piece counts, as converting NaN or infinity to int is
  // undefined.
  for (float v : {c.center.x, c.center.y, c.center.z, c.halfExtents.x, c.halfExtents.y, c.halfExtents.z,
                  c.yaw, c.radius, c.height})
    if (!std::isfinite(v)) return 0;
  std::vector<NavCarve> pieces;
  NavCarve shape = c;
  if (shape.kind == NavCarve::kCylinder && shape.radius > tileWorld * 0.5f) {
    // Too wide for the cache's cylinders: cut the square round it, in pieces.
    shape.kind = NavCarve::kBox;
    shape.halfExtents = glm::vec3(c.radius, c.height * 0.5f, c.radius);
    // A cylinder's centre is at its bottom and a box's in its middle, so the box moves up by half
    // the height. Its corners cut more than the circle would.
    shape.center = c.center + glm::vec3(0, c.height * 0.5f, 0);
    shape.yaw = 0;
  }
  if (shape.kind == NavCarve::kBox) {
    // A half extent of 4 over 1.69 makes 3 pieces; a half extent of 0 still makes one.
    const int nx = std::max(1, int(std::ceil(shape.halfExtents.x / mostHalf)));
    const int nz = std::max(1, int(std::ceil(shape.halfExtents.z / mostHalf)));
    if (nx * nz > kMaxPiecesPerCarve) return 0;
    const glm::quat turn = glm::angleAxis(shape.yaw, glm::vec3(0, 1, 0));
    for (int ix = 0; ix < nx; ++ix)
      for (int iz = 0; iz < nz; ++iz) {
        NavCarve p = shape;
        p.halfExtents.x = shape.halfExtents.x / float(nx);
        p.halfExtents.z = shape.halfExtents.z / float(nz);
        // Piece centres along each side, before turning: a half of 4 in 3 pieces gives pieces of
        // half 1.33 at -2.67, 0 and 2.67.
        glm::vec3 local(-shape.halfExtents.x + p.halfExtents.x * float(2 * ix + 1), 0,
                        -shape.halfExtents.z + p.halfExtents.z * float(2 * iz + 1));
        // The offset turns with the box and each piece keeps its yaw, so the pieces still meet
        // edge to edge.
        p.center = shape.center + turn * local;
        pieces.push_back(p);
      }
  } else {
    pieces.push_back(shape);
  }
  std::vector<dtObstacleRef> refs;
  for (const NavCarve& p : pieces) {
    dtObstacleRef ref = 0;
    dtStatus status = DT_FAILURE;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (p.kind == NavCarve::kBox) {
        const float center[3] = {p.center.x, p.center.y, p.center.z};
        const float half[3] = {p.halfExtents.x, p.halfExtents.y, p.halfExtents.z};
        status = cache_->addBoxObstacle(center, half, p.yaw, &ref);
      } else {
        const float pos[3] = {p.center.x, p.center.y, p.center.z};
        status = cache_->addObstacle(pos, p.radius, p.height, &ref);
      }
      // A success or another kind of failure, such as no free obstacle, ends the attempts;
      // repeating would not help.
      if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) break;
      Update();  // the queue of changes was full: apply it and ask again
    }
    if (dtStatusFailed(status)) {
      // A carve is added whole or not at all, so the pieces already queued are taken back.
      for (dtObstacleRef r : refs) Remove(r);
      return 0;
    }
    refs.push_back(ref);
  }
  const uint32_t id = ++parts_->lastCarve;
  parts_->carves[id] = std::move(refs);
  return id;
}

void NavMeshData::Remove(uint32_t ref) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Removal is queued like an addition. If the queue is full, Update empties it and the second
    // attempt has room.
    if (!dtStatusDetail(cache_->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) return;
    Update();
  }
}

void NavMeshData::RemoveCarve(uint32_t id) {
  auto it = parts_->carves.find(id);
  // An unknown id, one already removed, or the 0 of a failed AddCarve changes nothing.
  if (it == parts_->carves.end()) return;
  for (dtObstacleRef r : it->second) Remove(r);
  parts_->carves.erase(it);
}

bool NavMeshData::Update() {
  const int before = parts_->process.built;
  // Each call rebuilds a tile or so: a burst of changes needs a call per tile it touched.
  for (int i = 0; i < 4096; ++i) {
    bool upToDate = false;
    // Stops once the cache has no work left, or at a failure. Work left over after that, or after
    // the last round, waits in the cache for the next call.
    if (dtStatusFailed(cache_->update(0.0f, mesh_, &upToDate)) || upToDate) break;
  }
  return parts_->process.built != before;
}

int NavMeshData::tilesBuilt() const { return parts_->process.built; }

int NavMeshData::polygonCount() const {
  // Through a const pointer the public getTile is chosen; the non-const overload is private to
  // Detour.
  const dtNavMesh* m = mesh_;
  int n = 0;
  // Walks every slot, used or not: one without a tile has a null header and adds nothing.
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

}  // namespace engine
