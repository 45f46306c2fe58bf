// make-prison: writes the prison cell's meshes as glTF files (floor, walls, the barred window, the
// bunk, the table the objects lie on, and each object the prisoner may choose, every part with its
// buffer and material) into content/models/Prison, and the cellmate's two faces the cheat dialogue
// shows into content/extras/prison, from the engine's primitive shapes. Run it again after changing
// a shape here.
//   make-prison [CONTENT_DIR]   (default: content)
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <iostream>
#include <string>
#include <vector>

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

MeshData Box(glm::vec3 size, glm::vec3 at) {
  MeshData m;
  Append(m, engine::MakeBox(size), at);
  return m;
}

// One part of a model: its shape and its colour.
struct Part {
  std::string name;
  MeshData mesh;
  glm::vec4 color;
};

// A model in a file of its own: a root node of the file's name holding one node per part, so a scene
// names it by path and each part keeps its colour.
bool WriteModel(const std::filesystem::path& dir, const std::string& name, std::vector<Part> parts,
                std::string& error) {
  engine::GltfWriteScene scene;
  scene.nodes.push_back({name, -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), -1});
  for (size_t i = 0; i < parts.size(); ++i) {
    scene.materials.push_back({parts[i].name, parts[i].color, "", false});
    scene.meshes.push_back({parts[i].name, std::move(parts[i].mesh), int(i)});
    scene.nodes.push_back(
        {name + parts[i].name, 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), int(i)});
  }
  return engine::WriteGltf(dir / (name + ".gltf"), scene, &error);
}

// The cellmate behind the wall, as a round face: `sly` narrows the eyes and bends the smile to one side.
bool WriteFace(const std::filesystem::path& file, bool sly) {
  constexpr int kSize = 128;
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
  auto put = [&](int x, int y, glm::vec3 c) {
    uint8_t* p = &rgba[(size_t(y) * kSize + size_t(x)) * 4];
    p[0] = uint8_t(255 * c.r);
    p[1] = uint8_t(255 * c.g);
    p[2] = uint8_t(255 * c.b);
    p[3] = 255;
  };
  const glm::vec2 centre(64.0f, 64.0f);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      float r = glm::length(p - centre);
      if (r > 60.0f) continue;
      glm::vec3 skin(0.93f, 0.78f, 0.62f);
      if (r > 56.0f) skin = glm::vec3(0.35f, 0.25f, 0.2f);  // outline
      // Eyes (rows counted from the top of the picture).
      for (float ex : {42.0f, 86.0f}) {
        glm::vec2 d = p - glm::vec2(ex, 50.0f);
        float squash = sly ? 3.0f : 1.0f;
        if (d.x * d.x + d.y * d.y * squash * squash < 36.0f) skin = glm::vec3(0.12f, 0.1f, 0.1f);
      }
      // Mouth: an arc, tilted for the sly face.
      glm::vec2 m = p - glm::vec2(64.0f, 70.0f);
      float tilt = sly ? 0.35f : 0.0f;
      float arc = std::sqrt(m.x * m.x + m.y * m.y);
      if (m.y > 6.0f + tilt * m.x && arc > 20.0f && arc < 26.0f && std::fabs(m.x) < 26.0f)
        skin = glm::vec3(0.55f, 0.15f, 0.15f);
      put(x, y, skin);
    }
  return engine::WritePng(file.string(), kSize, kSize, rgba);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "models" / "Prison";
  std::filesystem::path faces = content / "extras" / "prison";
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(faces);

  const glm::vec4 concrete(0.42f, 0.42f, 0.44f, 1), stone(0.55f, 0.54f, 0.52f, 1),
      iron(0.2f, 0.21f, 0.23f, 1), steel(0.62f, 0.64f, 0.66f, 1), blanket(0.3f, 0.36f, 0.28f, 1),
      wood(0.5f, 0.32f, 0.18f, 1), paper(0.94f, 0.92f, 0.86f, 1), red(0.62f, 0.14f, 0.12f, 1),
      sky(0.55f, 0.7f, 0.9f, 1);

  // The cell: 4 m wide and 5 m deep, 3 m high; the scene turns and places the walls.
  MeshData floor = engine::MakePlane(4.0f, 5.0f, 4);
  MeshData wall = Box({5.0f, 3.0f, 0.2f}, {0.0f, 1.5f, 0.0f});

  // A window in the back wall: its light and five bars across it.
  std::vector<Part> window;
  window.push_back({"Light", Box({1.0f, 0.6f, 0.02f}, {0.0f, 0.0f, 0.0f}), sky});
  MeshData bars;
  for (int i = 0; i < 5; ++i)
    Append(bars, engine::MakeBox({0.04f, 0.64f, 0.05f}), {-0.4f + 0.2f * float(i), 0.0f, -0.03f});
  Append(bars, engine::MakeBox({1.04f, 0.05f, 0.05f}), {0.0f, 0.3f, -0.03f});
  Append(bars, engine::MakeBox({1.04f, 0.05f, 0.05f}), {0.0f, -0.3f, -0.03f});
  window.push_back({"Bars", std::move(bars), iron});

  // A bunk: an iron frame and a blanket.
  std::vector<Part> bunk;
  MeshData frame = Box({0.9f, 0.06f, 2.0f}, {0.0f, 0.45f, 0.0f});
  for (float sx : {-0.42f, 0.42f})
    for (float sz : {-0.95f, 0.95f}) Append(frame, engine::MakeBox({0.05f, 0.45f, 0.05f}), {sx, 0.225f, sz});
  bunk.push_back({"Frame", std::move(frame), iron});
  bunk.push_back({"Blanket", Box({0.86f, 0.08f, 1.6f}, {0.0f, 0.52f, 0.18f}), blanket});

  // The steel table the objects lie on: a top at 0.8 m, 2.6 m long.
  MeshData table = Box({2.6f, 0.06f, 0.8f}, {0.0f, 0.8f, 0.0f});
  for (float sx : {-1.2f, 1.2f})
    for (float sz : {-0.32f, 0.32f}) Append(table, engine::MakeBox({0.06f, 0.77f, 0.06f}), {sx, 0.385f, sz});

  // The objects, each standing on its own origin (the table top), about a hand to a forearm in size.
  std::vector<Part> book = {{"Cover", Box({0.22f, 0.06f, 0.3f}, {0.0f, 0.03f, 0.0f}), red},
                            {"Pages", Box({0.2f, 0.05f, 0.29f}, {0.012f, 0.03f, 0.0f}), paper}};
  std::vector<Part> notebook = {{"Sheets", Box({0.21f, 0.02f, 0.28f}, {0.0f, 0.01f, 0.0f}), paper},
                                {"Pen", Box({0.015f, 0.015f, 0.16f}, {0.07f, 0.028f, 0.0f}), iron}};
  MeshData bells = Box({0.1f, 0.12f, 0.12f}, {-0.14f, 0.06f, 0.0f});
  Append(bells, engine::MakeBox({0.1f, 0.12f, 0.12f}), {0.14f, 0.06f, 0.0f});
  std::vector<Part> dumbbell = {{"Weights", std::move(bells), iron},
                                {"Grip", Box({0.2f, 0.03f, 0.03f}, {0.0f, 0.06f, 0.0f}), steel}};
  MeshData spoon = Box({0.02f, 0.01f, 0.13f}, {0.0f, 0.005f, -0.04f});
  Append(spoon, engine::MakeSphere(0.03f, 12, 8), {0.0f, 0.012f, 0.06f});
  std::vector<Part> spoons = {{"Spoon", std::move(spoon), steel}};
  MeshData body = Box({0.3f, 0.08f, 0.34f}, {0.0f, 0.04f, -0.1f});
  std::vector<Part> guitar = {{"Body", std::move(body), wood},
                              {"Neck", Box({0.05f, 0.04f, 0.42f}, {0.0f, 0.05f, 0.27f}), iron}};
  std::vector<Part> photo = {{"Frame", Box({0.16f, 0.2f, 0.02f}, {0.0f, 0.1f, 0.0f}), wood},
                             {"Picture", Box({0.12f, 0.16f, 0.022f}, {0.0f, 0.1f, -0.001f}), sky}};

  std::string error;
  bool ok = WriteModel(dir, "Floor", {{"Concrete", std::move(floor), concrete}}, error) &&
            WriteModel(dir, "Wall", {{"Stone", std::move(wall), stone}}, error) &&
            WriteModel(dir, "Window", std::move(window), error) &&
            WriteModel(dir, "Bunk", std::move(bunk), error) &&
            WriteModel(dir, "Table", {{"Steel", std::move(table), steel}}, error) &&
            WriteModel(dir, "Book", std::move(book), error) &&
            WriteModel(dir, "Notebook", std::move(notebook), error) &&
            WriteModel(dir, "Dumbbell", std::move(dumbbell), error) &&
            WriteModel(dir, "Spoon", std::move(spoons), error) &&
            WriteModel(dir, "Guitar", std::move(guitar), error) &&
            WriteModel(dir, "Photo", std::move(photo), error) &&
            WriteFace(faces / "CellmateFace.png", false) && WriteFace(faces / "CellmateSly.png", true);
  if (!ok) {
    std::cerr << "make-prison: cannot write into " << content << ": " << (error.empty() ? "a picture" : error)
              << "\n";
    return 1;
  }
  std::cout << "make-prison: wrote " << dir << " and " << faces << "\n";
  return 0;
}
