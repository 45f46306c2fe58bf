// make-room: writes the sample room's meshes as glTF files (floor, wall, table and the block its step,
// ledge and ramps are scaled from, each with its buffer and material) and its floor picture into the
// content folder, from the engine's primitive shapes; then the pixelated variant of the room's scene:
// the room's objects as they are, with a camera drawing into a 256 x 144 point-filtered texture and a
// full-screen raw image showing it. Run it again after changing the room's scene.
//   make-room [CONTENT_DIR]   (default: content)
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "engine/data/content.h"
#include "engine/render/gltf.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace {

using engine::MeshData;

// Adds `part` to `into`, moved by `offset`.
void Append(MeshData& into, const MeshData& part, glm::vec3 offset) {
  auto base = uint32_t(into.positions.size());
  for (const glm::vec3& p : part.positions) into.positions.push_back(p + offset);
  into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
  into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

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

// One mesh in a file of its own: a root node of the file's name holding it, so a scene names it by path.
bool WriteMesh(const std::filesystem::path& dir, const std::string& name, engine::MeshData mesh,
               engine::GltfWriteMaterial material, std::string& error) {
  engine::GltfWriteScene scene;
  scene.materials = {std::move(material)};
  scene.meshes = {{name, std::move(mesh), 0}};
  scene.nodes = {{name, -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), -1},
                 {name + "Mesh", 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), 0}};
  return engine::WriteGltf(dir / (name + ".gltf"), scene, &error);
}

// The room's scene again with the pixelated camera and its screen: the room's objects are copied as they
// are, so the variant follows the room.
bool WritePixelatedScene(const std::filesystem::path& content, std::string& error) {
  const std::filesystem::path from = content / "scenes" / "SampleRoom.json";
  std::optional<std::string> text = engine::ReadFileText(from);
  if (!text) {
    error = "cannot read " + from.string();
    return false;
  }
  engine::Json scene;
  try {
    scene = engine::ParseJson(*text, from.string());
  } catch (const engine::ContentError& e) {
    error = e.what();
    return false;
  }
  engine::Json& objects = scene["objects"];
  objects.push_back(engine::Json::parse(R"({"id": 9001, "name": "PixelCamera", "position": [0.6, 1.9, -3.6],
    "rotation": [20, -8, 0], "components": [
      {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 50, "clearFlags": 0,
       "backgroundColor": [0.05, 0.06, 0.08, 1], "depth": 1},
      {"type": "PixelatedCamera", "mode": 0, "targetScreenSize": {"width": 256, "height": 144},
       "display": {"object": 9003, "component": "RawImage"}}]})"));
  objects.push_back(engine::Json::parse(R"({"id": 9002, "name": "PixelCanvas", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Canvas", "sortingOrder": 0},
      {"type": "CanvasScaler", "screenMatchMode": 1, "uiScaleMode": 1, "referenceResolution": [1280, 720],
       "matchWidthOrHeight": 0.5}],
    "children": [{"id": 9003, "name": "PixelScreen", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "RawImage", "raycastTarget": false}]}]})"));
  std::ofstream out(content / "scenes" / "SampleRoomPixelated.json", std::ios::binary);
  out << scene.dump(1) << "\n";
  if (!out) error = "cannot write the pixelated scene";
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "models" / "SampleRoom";
  std::filesystem::create_directories(dir);

  // An 8 m square floor whose boards repeat every 2 m.
  MeshData floor = engine::MakePlane(8.0f, 8.0f, 4);
  for (auto& uv : floor.uvs) uv *= 4.0f;

  // A wall is 8 m long, 3 m high and 0.2 m thick, standing on the floor along x; the scene turns it.
  MeshData wall = engine::MakeBox({8.4f, 3.0f, 0.2f});
  for (auto& p : wall.positions) p.y += 1.5f;

  // A table: a top at 0.75 m on four legs.
  MeshData table;
  Append(table, engine::MakeBox({1.6f, 0.08f, 0.9f}), {0.0f, 0.75f, 0.0f});
  for (float sx : {-0.7f, 0.7f})
    for (float sz : {-0.35f, 0.35f}) Append(table, engine::MakeBox({0.08f, 0.71f, 0.08f}), {sx, 0.355f, sz});

  // A unit block, centred: the scene scales and turns it into the step, the ledge and the ramps, and
  // their box colliders take the same scale.
  MeshData block = engine::MakeBox({1.0f, 1.0f, 1.0f});

  std::string error;
  bool ok = WriteFloorPicture(dir / "FloorBoards.png") &&
            WriteMesh(dir, "Floor", floor, {"FloorBoards", {1, 1, 1, 1}, "FloorBoards.png", false}, error) &&
            WriteMesh(dir, "Block", block, {"Stone", {0.55f, 0.55f, 0.58f, 1}, "", false}, error) &&
            WriteMesh(dir, "Wall", wall, {"Plaster", {0.82f, 0.8f, 0.74f, 1}, "", false}, error) &&
            WriteMesh(dir, "Table", table, {"Wood", {0.46f, 0.29f, 0.16f, 1}, "", false}, error) &&
            WritePixelatedScene(content, error);
  if (!ok) {
    std::cerr << "make-room: cannot write into " << content << ": " << error << "\n";
    return 1;
  }
  std::cout << "make-room: wrote " << dir << " and the pixelated room\n";
  return 0;
}
