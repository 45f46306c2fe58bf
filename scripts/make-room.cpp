// make-room: writes the sample room's meshes (floor, walls, a table, the block its step, ledge and
// ramps are scaled from) and its floor picture into the content folder, from the engine's primitive shapes.
//   make-room [CONTENT_DIR]   (default: content)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iostream>
#include <string>
#include <vector>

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

// Text with enough digits to give the same floats back; written by hand so the output never depends
// on the locale.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5g", double(v));
  return buf;
}

bool WriteObj(const std::filesystem::path& file, const MeshData& m, const std::string& what) {
  std::ofstream out(file, std::ios::binary);
  out << "# " << what << " (written by make-room)\n";
  for (const auto& p : m.positions) out << "v " << Num(p.x) << " " << Num(p.y) << " " << Num(p.z) << "\n";
  for (const auto& t : m.uvs) out << "vt " << Num(t.x) << " " << Num(t.y) << "\n";
  for (const auto& n : m.normals) out << "vn " << Num(n.x) << " " << Num(n.y) << " " << Num(n.z) << "\n";
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    out << "f";
    for (size_t k = 0; k < 3; ++k) {
      uint32_t v = m.indices[i + k] + 1;
      out << " " << v << "/" << v << "/" << v;
    }
    out << "\n";
  }
  return bool(out);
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

  bool ok = WriteObj(dir / "Floor.obj", floor, "the sample room's floor") &&
            WriteObj(dir / "Block.obj", block, "a unit block of the sample room") &&
            WriteObj(dir / "Wall.obj", wall, "a wall of the sample room") &&
            WriteObj(dir / "Table.obj", table, "the sample room's table") &&
            WriteFloorPicture(dir / "FloorBoards.png");
  if (!ok) {
    std::cerr << "make-room: cannot write into " << dir << "\n";
    return 1;
  }
  std::cout << "make-room: wrote " << dir << "\n";
  return 0;
}
