// make-gallery: writes the shooting gallery's meshes as glTF files into the content folder, from the
// engine's primitive shapes: the range's floor, a unit block for its walls and cover (the scene scales
// it, and its box colliders take the same scale), a crate, the gun table, a low-poly pistol and carbine
// with the hands that hold them, their bullet, and the practice dummies' body and head.
//   make-gallery [CONTENT_DIR]   (default: content)
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <string>

#include "engine/render/gltf.h"
#include "engine/render/mesh.h"

namespace {

using engine::MeshData;

// Adds `part` to `into`, turned by `turn` and then moved by `offset`.
void Append(MeshData& into, const MeshData& part, glm::vec3 offset, glm::quat turn = glm::quat(1, 0, 0, 0)) {
  auto base = uint32_t(into.positions.size());
  for (const glm::vec3& p : part.positions) into.positions.push_back(turn * p + offset);
  for (const glm::vec3& n : part.normals) into.normals.push_back(turn * n);
  into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
  for (uint32_t i : part.indices) into.indices.push_back(base + i);
}

glm::quat AboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

bool WriteMesh(const std::filesystem::path& dir, const std::string& name, MeshData mesh,
               engine::GltfWriteMaterial material, std::string& error) {
  engine::GltfWriteScene scene;
  scene.materials = {std::move(material)};
  scene.meshes = {{name, std::move(mesh), 0}};
  scene.nodes = {{name, -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), -1},
                 {name + "Mesh", 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), 0}};
  return engine::WriteGltf(dir / (name + ".gltf"), scene, &error);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "models" / "Gallery";
  std::filesystem::create_directories(dir);

  // A 10 m by 24 m floor: the gun table at one end, the dummies down the range.
  MeshData floor = engine::MakePlane(10.0f, 24.0f, 4);

  MeshData block = engine::MakeBox({1.0f, 1.0f, 1.0f});

  // A crate of the cover line: a box with a rim round its top and bottom.
  MeshData crate;
  Append(crate, engine::MakeBox({1.0f, 1.0f, 1.0f}), glm::vec3(0.0f));
  for (float y : {-0.46f, 0.46f}) Append(crate, engine::MakeBox({1.04f, 0.08f, 1.04f}), {0.0f, y, 0.0f});

  // The gun table: a top at 0.85 m on four legs.
  MeshData table;
  Append(table, engine::MakeBox({1.4f, 0.06f, 0.7f}), {0.0f, 0.85f, 0.0f});
  for (float sx : {-0.62f, 0.62f})
    for (float sz : {-0.28f, 0.28f}) Append(table, engine::MakeBox({0.06f, 0.82f, 0.06f}), {sx, 0.41f, sz});

  // The pistol, its barrel along +z and its origin where the hand grips it: a slide over a frame, a
  // barrel tip, a grip raked back, a trigger guard and the sights.
  MeshData pistol;
  Append(pistol, engine::MakeBox({0.034f, 0.036f, 0.2f}), {0.0f, 0.05f, 0.06f});                    // slide
  Append(pistol, engine::MakeBox({0.03f, 0.022f, 0.17f}), {0.0f, 0.022f, 0.05f});                   // frame
  Append(pistol, engine::MakeBox({0.018f, 0.018f, 0.02f}), {0.0f, 0.05f, 0.17f});                   // muzzle
  Append(pistol, engine::MakeBox({0.03f, 0.11f, 0.045f}), {0.0f, -0.04f, -0.01f}, AboutX(-15.0f));  // grip
  Append(pistol, engine::MakeBox({0.008f, 0.008f, 0.06f}), {0.0f, -0.002f, 0.045f});                // guard
  Append(pistol, engine::MakeBox({0.008f, 0.03f, 0.008f}), {0.0f, 0.01f, 0.075f});   // guard front
  Append(pistol, engine::MakeBox({0.006f, 0.008f, 0.01f}), {0.0f, 0.072f, 0.15f});   // front sight
  Append(pistol, engine::MakeBox({0.024f, 0.008f, 0.01f}), {0.0f, 0.072f, -0.03f});  // rear sight

  // A carbine, also barrel along +z from where the hand grips it: receiver, barrel, handguard, stock,
  // magazine, grip and a raised sight rail.
  MeshData rifle;
  Append(rifle, engine::MakeBox({0.04f, 0.06f, 0.3f}), {0.0f, 0.04f, 0.05f});                   // receiver
  Append(rifle, engine::MakeBox({0.016f, 0.016f, 0.26f}), {0.0f, 0.05f, 0.33f});                // barrel
  Append(rifle, engine::MakeBox({0.036f, 0.04f, 0.16f}), {0.0f, 0.04f, 0.26f});                 // handguard
  Append(rifle, engine::MakeBox({0.034f, 0.07f, 0.22f}), {0.0f, 0.02f, -0.2f});                 // stock
  Append(rifle, engine::MakeBox({0.026f, 0.12f, 0.05f}), {0.0f, -0.05f, 0.1f}, AboutX(10.0f));  // magazine
  Append(rifle, engine::MakeBox({0.028f, 0.09f, 0.04f}), {0.0f, -0.03f, -0.02f}, AboutX(-15.0f));  // grip
  Append(rifle, engine::MakeBox({0.02f, 0.014f, 0.2f}), {0.0f, 0.077f, 0.05f});  // sight rail

  // Forearms reaching from below the view to the grip.
  MeshData hands;
  Append(hands, engine::MakeBox({0.06f, 0.06f, 0.3f}), {0.04f, -0.1f, -0.2f}, AboutX(-25.0f));
  Append(hands, engine::MakeBox({0.05f, 0.08f, 0.07f}), {0.0f, -0.05f, -0.02f});
  Append(hands, engine::MakeBox({0.06f, 0.06f, 0.3f}), {-0.09f, -0.12f, -0.18f}, AboutX(-25.0f));

  // A bullet lying along x: the gun turns it a quarter round as it leaves.
  MeshData bullet = engine::MakeBox({0.05f, 0.012f, 0.012f});

  // A practice dummy: a torso on a post and base (its origin on the floor), and a round head apart, so
  // each part can have its own hit box.
  MeshData body;
  Append(body, engine::MakeBox({0.5f, 0.6f, 0.22f}), {0.0f, 1.15f, 0.0f});
  Append(body, engine::MakeBox({0.08f, 0.85f, 0.08f}), {0.0f, 0.425f, 0.0f});
  Append(body, engine::MakeBox({0.5f, 0.05f, 0.5f}), {0.0f, 0.025f, 0.0f});
  MeshData head = engine::MakeSphere(0.14f, 12, 8);

  std::string error;
  bool ok = WriteMesh(dir, "Floor", floor, {"Concrete", {0.42f, 0.43f, 0.45f, 1}, "", false}, error) &&
            WriteMesh(dir, "Block", block, {"Plaster", {0.7f, 0.68f, 0.62f, 1}, "", false}, error) &&
            WriteMesh(dir, "Crate", crate, {"Crate", {0.55f, 0.4f, 0.22f, 1}, "", false}, error) &&
            WriteMesh(dir, "Table", table, {"Steel", {0.3f, 0.32f, 0.35f, 1}, "", false}, error) &&
            WriteMesh(dir, "Pistol", pistol, {"Gunmetal", {0.16f, 0.17f, 0.19f, 1}, "", false}, error) &&
            WriteMesh(dir, "Rifle", rifle, {"Polymer", {0.12f, 0.13f, 0.11f, 1}, "", false}, error) &&
            WriteMesh(dir, "Hands", hands, {"Glove", {0.25f, 0.2f, 0.15f, 1}, "", false}, error) &&
            WriteMesh(dir, "Bullet", bullet, {"Brass", {1.0f, 0.8f, 0.3f, 1}, "", false}, error) &&
            WriteMesh(dir, "DummyBody", body, {"Canvas", {0.85f, 0.45f, 0.2f, 1}, "", false}, error) &&
            WriteMesh(dir, "DummyHead", head, {"Canvas", {0.9f, 0.8f, 0.6f, 1}, "", false}, error);
  if (!ok) {
    std::cerr << "make-gallery: cannot write into " << dir << ": " << error << "\n";
    return 1;
  }
  std::cout << "make-gallery: wrote " << dir << "\n";
  return 0;
}
