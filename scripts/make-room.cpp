// make-room: writes the sample room as one glTF file (floor, walls, a table, the step, the ledge and the
// ramps, each a node placed where the scene puts its collider) with its buffer and its floor picture into
// the content folder, from the engine's primitive shapes.
//   make-room [CONTENT_DIR]   (default: content)
#include <filesystem>
#include <glm/glm.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "engine/math/math3d.h"
#include "engine/render/gltf.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace {

using engine::MeshData;

// Wooden boards: warm stripes with a darker seam every eighth of the picture.
bool WriteFloorPicture(const std::filesystem::path& file) {
  constexpr int kSize = 64;
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool seam = (y % 16) == 0 || ((x + (y / 16) * 24) % 64) == 0;
      float grain = 0.9f + 0.1f * float((x * 7 + y * 13) % 5) / 4.0f;
      uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
      float shade = seam ? 0.45f : grain;
      p[0] = uint8_t(200 * shade);
      p[1] = uint8_t(150 * shade);
      p[2] = uint8_t(100 * shade);
      p[3] = 255;
    }
  return engine::WritePng(file.string(), kSize, kSize, rgba);
}

// A node of the room: the scene's collider object of the same name stands at the same pose.
engine::GltfWriteNode Place(const std::string& name, int parent, glm::vec3 at, glm::vec3 eulerDegrees,
                            glm::vec3 scale, int mesh) {
  return {name, parent, at, engine::EulerToQuat(eulerDegrees), scale, mesh};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "models" / "SampleRoom";
  std::filesystem::create_directories(dir);

  engine::GltfWriteScene room;
  enum Material { kBoards, kPlaster, kWood, kOak, kStone };
  room.materials = {{"FloorBoards", {1.0f, 1.0f, 1.0f, 1.0f}, "FloorBoards.png", false},
                    {"Plaster", {0.82f, 0.8f, 0.74f, 1.0f}, "", false},
                    {"Wood", {0.46f, 0.29f, 0.16f, 1.0f}, "", false},
                    {"Oak", {0.62f, 0.45f, 0.3f, 1.0f}, "", false},
                    {"Stone", {0.55f, 0.55f, 0.58f, 1.0f}, "", false}};

  // An 8 m square floor whose boards repeat every 2 m.
  MeshData floor = engine::MakePlane(8.0f, 8.0f, 4);
  for (auto& uv : floor.uvs) uv *= 4.0f;
  // A wall is 8 m long, 3 m high and 0.2 m thick, standing on the floor along x; its node turns it.
  MeshData wall = engine::MakeBox({8.4f, 3.0f, 0.2f});
  for (auto& p : wall.positions) p.y += 1.5f;
  // A table: a top at 0.75 m on four legs, each its own node under the table's.
  MeshData top = engine::MakeBox({1.6f, 0.08f, 0.9f});
  MeshData leg = engine::MakeBox({0.08f, 0.71f, 0.08f});
  // A unit block, centred: its nodes scale and turn it into the step, the ledge and the ramps, as the
  // scene's box colliders are.
  MeshData block = engine::MakeBox({1.0f, 1.0f, 1.0f});
  enum Mesh { kFloor, kWall, kTop, kLeg, kOakBlock, kStoneBlock };
  room.meshes = {{"Floor", floor, kBoards}, {"Wall", wall, kPlaster},  {"TableTop", top, kWood},
                 {"TableLeg", leg, kWood},  {"OakBlock", block, kOak}, {"StoneBlock", block, kStone}};

  const glm::vec3 one(1.0f), none(0.0f);
  auto& n = room.nodes;
  n.push_back(Place("Room", -1, none, none, one, -1));
  n.push_back(Place("Floor", 0, none, none, one, kFloor));
  const int table = int(n.size());
  n.push_back(Place("Table", 0, {0, 0, 0.6f}, {0, 15, 0}, one, -1));
  n.push_back(Place("TableTop", table, {0, 0.75f, 0}, none, one, kTop));
  for (float sx : {-0.7f, 0.7f})
    for (float sz : {-0.35f, 0.35f}) n.push_back(Place("TableLeg", table, {sx, 0.355f, sz}, none, one, kLeg));
  n.push_back(Place("Step", 0, {2.25f, 0.1f, -1.5f}, none, {1.5f, 0.2f, 1.0f}, kOakBlock));
  n.push_back(Place("Ledge", 0, {-2.75f, 0.4f, 2.75f}, none, {2.5f, 0.8f, 2.5f}, kStoneBlock));
  n.push_back(Place("Ramp", 0, {-2.45f, 0.2804f, 0.3647f}, {-20, 0, 0}, {1.5f, 0.2f, 2.489f}, kOakBlock));
  n.push_back(
      Place("SteepRamp", 0, {2.25f, 0.6645f, 1.4991f}, {-60, 0, 0}, {1.5f, 0.2f, 1.95f}, kStoneBlock));
  // The walls last, the far one at the very end: drawn after the table in front of it, so a picture of
  // the room shows the depth test at work.
  n.push_back(Place("SouthWall", 0, {0, 0, -4.1f}, none, one, kWall));
  n.push_back(Place("EastWall", 0, {4.1f, 0, 0}, {0, 90, 0}, one, kWall));
  n.push_back(Place("WestWall", 0, {-4.1f, 0, 0}, {0, 90, 0}, one, kWall));
  n.push_back(Place("NorthWall", 0, {0, 0, 4.1f}, none, one, kWall));

  std::string error;
  bool ok = WriteFloorPicture(dir / "FloorBoards.png") && engine::WriteGltf(dir / "Room.gltf", room, &error);
  if (!ok) {
    std::cerr << "make-room: cannot write into " << dir << (error.empty() ? "" : ": " + error) << "\n";
    return 1;
  }
  std::cout << "make-room: wrote " << dir << "\n";
  return 0;
}
