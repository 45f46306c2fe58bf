// glTF meshes: the node tree baked into one mesh with a part per primitive, the parts' base colours and
// pictures, the mirror into the engine's space, the writer the room generator uses, and bad files.
#include "engine/render/gltf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/register.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/scene/world.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Three bytes become four characters, six bits at a time from the top of a 24-bit word. One byte
// left over gives two characters and "==", two give three and "=". The 66-byte triangle buffer
// divides evenly into 88 characters without padding. An empty input returns an empty string.
std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The cast through uint8_t matters where char is signed: a byte of 0x80 or more would
    // otherwise be sign-extended and set bits belonging to its neighbours.
    uint32_t v =
        uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  // The loop stops at a multiple of three, so one byte, two bytes or nothing is left here.
  if (i + 1 == bytes.size()) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += k[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Appends the value's bytes as they lie in memory, so the output has the host's byte order, and
// glTF expects little-endian. The width comes from T: callers cast or declare the exact type,
// since a plain size_t would typically write eight bytes where a four-byte field belongs.
template <class T>
void Put(std::string& bytes, T v) {
  bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// One triangle at (1, 0, 0), (0, 1, 0), (0, 0, 0) in glTF space with uvs, indices u16, as a data uri.
std::string TriangleBuffer() {
  // The layout must match the views in TriangleGltf: positions take 3 * 12 = 36 bytes from offset
  // 0, uvs 3 * 8 = 24 bytes from 36, indices 3 * 2 = 6 bytes from 60, 66 in all. A change here
  // needs the offsets, lengths and counts there changed too.
  std::string b;
  for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}) Put(b, f);
  for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.25f}) Put(b, f);
  for (uint16_t i : {0, 1, 2}) Put(b, i);
  return b;
}

// A whole file around the triangle; `patch` replaces parts of the text to make it bad.
std::string TriangleGltf(const std::string& bufferUri = "") {
  // With no uri given the buffer travels inside the text, so no second file is needed. A given uri
  // goes into the JSON as it is, without escaping, and is resolved beside the glTF file.
  std::string uri =
      bufferUri.empty() ? "data:application/octet-stream;base64," + Base64(TriangleBuffer()) : bufferUri;
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
  "nodes":[{"name":"Tri","mesh":0}],
  "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":1},"indices":2,"material":0}]}],
  "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.2,0.4,0.6,1]}}],
  "buffers":[{"uri":")" +
         uri + R"(","byteLength":66}],
  "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":24},
                 {"buffer":0,"byteOffset":60,"byteLength":6}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","max":[1,1,0],"min":[0,0,0]},
               {"bufferView":1,"componentType":5126,"count":3,"type":"VEC2"},
               {"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

// Changes the first match only, so `from` must be long enough to pick out the intended place. A
// text that is not found fails the test, which keeps a bad-file case from silently running on the
// good file.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function that
  // returns a value. The check below then keeps npos away from replace, which would throw.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Every triangle faces the way its vertex normals point.
void ExpectOutwardWinding(const MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
              c = m.positions[m.indices[i + 2]];
    // The cross product's direction follows the order of the indices, so a mirrored mesh whose
    // index order was left alone gives a negative dot product below.
    glm::vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction to compare.
    if (glm::length(face) < 1e-6f) continue;
    // Compares with the normal of the triangle's first corner only. A failure leaves this helper
    // at the first bad triangle, but the calling test carries on.
    ASSERT_GT(glm::dot(face, m.normals[m.indices[i]]), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
}

TEST(Gltf, ATriangleIsMirroredIntoTheEnginesSpaceWithItsPictureCoordinatesFlipped) {
  // The source stays empty: the buffer is a data uri, so parsing has no other file to read.
  MemorySource source;
  std::string error;
  auto model = ParseGltf(TriangleGltf(), "props/Tri.gltf", source, &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->mesh.vertexCount(), 3u);
  EXPECT_EQ(model->mesh.positions[0], glm::vec3(-1, 0, 0));  // x mirrored
  // The third vertex has uv (0, 0.25) in the file, and 1 - 0.25 = 0.75.
  EXPECT_EQ(model->mesh.uvs[2], glm::vec2(0.0f, 0.75f));     // v flipped
  // No normals in the file: made from the faces, which still face the way they did.
  ExpectOutwardWinding(model->mesh);
  // In the file the corners (1,0,0), (0,1,0), (0,0,0) have the cross product (0,0,1). Negating x
  // alone would turn it to (0,0,-1), so +z here means the triangle's index order was swapped along
  // with the mirroring.
  EXPECT_EQ(model->mesh.normals[0], glm::vec3(0, 0, 1));
  ASSERT_EQ(model->parts.size(), 1u);
  EXPECT_EQ(model->parts[0].baseColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  // The material names no baseColorTexture, and -1 stands for no picture.
  EXPECT_EQ(model->parts[0].image, -1);
}

// Gives each test a folder on disk and points the shared Assets at it, so loads go through the
// same path as game content. Tests write files under the folder and then load them by a path
// without extension.
class GltfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // The process id keeps test processes running side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("gltf_test_" + std::to_string(::getpid()));
    // Creates props as well, since opening a file for writing does not make missing folders.
    fs::create_directories(dir / "props");
    Assets::Get().SetSource(std::make_shared<FolderSource>(dir));
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, closed and flushed at the end of this statement, so a load right
    // after sees the whole file. Binary mode keeps buffer bytes from being translated as line
    // ends.
    std::ofstream(dir / path, std::ios::binary) << bytes;
  }

  // The error a load of `path` fails with ("" when it loads).
  std::string LoadError(const std::string& path) {
    // Only a ContentError counts as a load error. Another kind of exception passes through and
    // fails the test.
    try {
      Assets::Get().LoadOrThrow(path, &TypeOf<MeshAsset>());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }

  World w;
  fs::path dir;
};

// A lamp written by the generator's writer: a base under a shade hung from it, and a floor tile with a
// point-filtered picture beside the file.
TEST_F(GltfFiles, TheWritersFileLoadsWithItsHierarchyBaseColoursAndPicture) {
  // Four different pixels, red, green, blue and white, so a picture flipped or read in the wrong
  // order shows up in the first pixel.
  Image checker{2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  ASSERT_TRUE(WritePng((dir / "props" / "Tile.png").string(), 2, 2, checker.pixels));
  GltfWriteScene scene;
  // The picture's name is relative to the glTF file, so Tile.png is looked for in props. The last
  // flag asks for point filtering, checked on the loaded texture below.
  scene.materials = {{"Brass", {0.8f, 0.6f, 0.2f, 1.0f}, "", false},
                     {"Tile", {1, 1, 1, 1}, "Tile.png", true}};
  // The last number is the index into the materials above, so their order matters.
  scene.meshes = {{"Box", MakeBox(glm::vec3(0.2f)), 0}, {"Plane", MakePlane(1, 1, 1), 1}};
  // A node's second field is its parent's index in this list and its last the mesh it shows, -1
  // meaning none in both. Lamp is thus a root that draws nothing and only carries Shade.
  scene.nodes = {
      {"Lamp", -1, {1, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), glm::vec3(1), -1},
      {"Shade", 0, {0, 2, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), 0},
      {"Tile", -1, {0, 0, 3}, glm::quat(1, 0, 0, 0), glm::vec3(2), 1}};
  std::string error;
  ASSERT_TRUE(WriteGltf(dir / "props" / "Lamp.gltf", scene, &error)) << error;
  ASSERT_TRUE(fs::exists(dir / "props" / "Lamp.bin"));

  auto* mesh = Assets::Get().Load<MeshAsset>("props/Lamp");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->nodes().size(), 3u);
  int lamp = mesh->FindNode("Lamp"), shade = mesh->FindNode("Shade");
  ASSERT_GE(shade, 0);
  EXPECT_EQ(mesh->nodes()[size_t(shade)].parent, lamp);
  glm::vec3 shadeAt(mesh->nodes()[size_t(shade)].world[3]);
  // Lamp stands at (1,0,0) and Shade is offset by (0,2,0). Lamp's quarter turn about y leaves an
  // offset along y alone, so the sum is (1,2,0).
  EXPECT_NEAR(glm::distance(shadeAt, glm::vec3(1, 2, 0)), 0.0f, 1e-5f);

  // Three nodes but two parts, because Lamp has no mesh.
  ASSERT_EQ(mesh->parts().size(), 2u);
  const MeshAsset::Part& box = mesh->parts()[0];
  EXPECT_EQ(box.baseColor, glm::vec4(0.8f, 0.6f, 0.2f, 1.0f));
  EXPECT_EQ(box.texture, nullptr);
  // The box hangs where its node is, in the engine's space again after the round trip.
  MeshData::Bounds b = box.data.bounds();
  EXPECT_NEAR(glm::distance((b.min + b.max) * 0.5f, glm::vec3(1, 2, 0)), 0.0f, 1e-5f);
  ExpectOutwardWinding(box.data);
  const MeshAsset::Part& tile = mesh->parts()[1];
  ASSERT_TRUE(tile.texture);
  EXPECT_EQ(tile.texture->width(), 2);
  EXPECT_EQ(tile.texture->filterMode, Texture2D::FilterMode::Point);
  EXPECT_EQ(tile.texture->image().pixels[0], 255);     // top-left red, as written
  // The plane reaches 0.5 from its centre, the node doubles that, and the node has no offset in x.
  EXPECT_NEAR(tile.data.bounds().max.x, 1.0f, 1e-5f);  // scaled by 2
  // The whole mesh holds both parts, for bounds and colliders.
  EXPECT_EQ(mesh->data().triangleCount(), box.data.triangleCount() + tile.data.triangleCount());
}

// A mesh renderer draws each part with the part's own material unless content lists one for it.
TEST_F(GltfFiles, EachPartIsDrawnWithItsOwnMaterialUnlessTheRendererListsOne) {
  ASSERT_TRUE(WritePng((dir / "props" / "Tile.png").string(), 1, 1, std::vector<uint8_t>{9, 9, 9, 255}));
  GltfWriteScene scene;
  scene.materials = {{"Red", {1, 0, 0, 1}, "", false}, {"Tile", {1, 1, 1, 1}, "Tile.png", false}};
  scene.meshes = {{"A", MakeBox(), 0}, {"B", MakeBox(), 1}};
  scene.nodes = {{"A", -1, {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), 0},
                 {"B", -1, {0, 0, 2}, glm::quat(1, 0, 0, 0), glm::vec3(1), 1}};
  std::string error;
  ASSERT_TRUE(WriteGltf(dir / "props" / "Two.gltf", scene, &error)) << error;

  NullRenderer renderer({320, 180});
  ScenePass pass(renderer);
  Object* cam = w.CreateObject("Cam");
  cam->transform().localPosition = {0, 0, -6};
  cam->AddComponent<Camera>();
  auto* r = w.CreateObject("Two")->AddComponent<MeshRenderer>();
  r->mesh = Ref<MeshAsset>(Assets::Get().Load<MeshAsset>("props/Two"));
  ASSERT_TRUE(r->mesh);
  EXPECT_EQ(r->partCount(), 2u);

  // The lambda returns the draws by value, so the list taken from one frame is unaffected by the
  // next.
  auto frame = [&] {
    renderer.BeginFrame(glm::vec4(0));
    pass.Draw();
    renderer.EndFrame();
    return renderer.draws();
  };
  auto draws = frame();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(draws[0].shader, ShaderKind::LitColor);
  // Texture 0 means none, matching the colour-only shader.
  EXPECT_EQ(draws[0].texture, 0u);
  EXPECT_EQ(draws[1].shader, ShaderKind::LitTexture);
  EXPECT_NE(draws[1].texture, 0u);
  // Parts are separate meshes for the renderer, even though both come from one file and have the
  // same shape.
  EXPECT_NE(draws[0].mesh, draws[1].mesh);

  MeshMaterial green;
  green.shader = "Unlit/Color";
  green.color = {0, 1, 0, 1};
  // The renderer's materials go by part index. One entry replaces part 0's colour and shader, and
  // part 1, past the end of the list, keeps the material from the file.
  r->materials.push_back(green);
  draws = frame();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(draws[0].shader, ShaderKind::UnlitColor);
  EXPECT_EQ(draws[1].shader, ShaderKind::LitTexture);
  EXPECT_EQ(renderer.frameStats().rejected, 0);
}

// Builds the container by hand from the same triangle. Without a uri the buffer refers to the
// file's binary chunk, and the result must match the text form's.
TEST_F(GltfFiles, ABinaryFileLoadsLikeItsTextForm) {
  // A .glb: header, the JSON chunk (padded with spaces), the buffer chunk.
  std::string json =
      Replace(TriangleGltf(),
              R"("uri":"data:application/octet-stream;base64,)" + Base64(TriangleBuffer()) + "\",", "");
  while (json.size() % 4) json += ' ';
  // 66 bytes are padded to 68 while the JSON still says byteLength 66, so the chunk may be
  // slightly longer than its buffer. Both paddings must come before the lengths are written below.
  std::string bin = TriangleBuffer();
  while (bin.size() % 4) bin += '\0';
  std::string glb = "glTF";
  Put(glb, uint32_t(2));
  // The total covers the 12-byte file header and, for each of the two chunks, 8 bytes of length
  // and type plus its padded contents. A chunk's own length leaves those 8 bytes out.
  Put(glb, uint32_t(12 + 8 + json.size() + 8 + bin.size()));
  Put(glb, uint32_t(json.size()));
  glb += "JSON" + json;
  Put(glb, uint32_t(bin.size()));
  // The explicit length keeps the closing zero byte, where a plain literal would end after three
  // characters and shift everything behind it.
  glb += std::string("BIN\0", 4) + bin;
  Write("props/Tri.glb", glb);
  auto* mesh = Assets::Get().Load<MeshAsset>("props/Tri");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->data().triangleCount(), 1u);
  EXPECT_EQ(mesh->data().positions[0], glm::vec3(-1, 0, 0));
}

// A picture held inside the file (a data uri) is read like one beside it.
TEST_F(GltfFiles, AnEmbeddedPictureIsTheBaseColourTexture) {
  ASSERT_TRUE(WritePng((dir / "pixel.png").string(), 1, 1, std::vector<uint8_t>{10, 200, 30, 255}));
  std::ifstream png(dir / "pixel.png", std::ios::binary);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
  // The picture is reached through three indices: material to texture 0, texture to image 0, image
  // to its data uri.
  std::string text =
      Replace(TriangleGltf(), R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.2,0.4,0.6,1]}}])",
              R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],)"
              R"("textures":[{"source":0}],"images":[{"uri":"data:image/png;base64,)" +
                  Base64(bytes) + R"("}])");
  Write("props/Inside.gltf", text);
  auto* mesh = Assets::Get().Load<MeshAsset>("props/Inside");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->parts().size(), 1u);
  Texture2D* t = mesh->parts()[0].texture;
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 1);
  // Byte 1 is the green channel of the single pixel, distinct from its red and blue, so swapped
  // channels would be noticed.
  EXPECT_EQ(t->image().pixels[1], 200);
  // The file defines no sampler, which gives the bilinear default.
  EXPECT_EQ(t->filterMode, Texture2D::FilterMode::Bilinear);
}

// Each bad file is a load error that names the file and what is wrong with it.
TEST_F(GltfFiles, BadFilesAreLoadErrorsNamingTheFileAndTheCause) {
  // This buffer exists and holds the right bytes, so the Escapes case fails for its path and not
  // for a missing file.
  Write("secret.bin", TriangleBuffer());
  Write("props/Tri.bin", TriangleBuffer());
  // The cause is a piece of the expected message, not the whole of it.
  struct Case {
    const char* name;
    std::string text;
    const char* cause;
  };
  const std::string good = TriangleGltf("Tri.bin");
  // Each case differs from a loadable file in one thing. IndexPast reads 2 + 3 * 2 = 8 bytes from
  // a 6-byte view, and Points wants 30 * 12 = 360 bytes from 36. HugeCount is 2^62, and 2^62 * 12
  // wraps to 0 in 64 bits, so a size check that merely multiplies would let it through.
  const Case cases[] = {
      {"NotJson", "{\"asset\": ", "parse error"},
      {"Escapes", TriangleGltf("../secret.bin"), "not a path inside the data folder"},
      {"Absolute", TriangleGltf("/etc/passwd"), "not a path inside the data folder"},
      {"NoBuffer", TriangleGltf("Missing.bin"), "Missing.bin"},
      {"Lines", Replace(good, R"("material":0)", R"("material":0,"mode":1)"), "only triangles"},
      {"IndexPast",
       Replace(good, R"("count":3,"type":"SCALAR")", R"("count":3,"type":"SCALAR","byteOffset":2)"),
       "past their buffer view"},
      {"Points",
       Replace(good, R"("componentType":5126,"count":3,"type":"VEC3")",
               R"("componentType":5126,"count":30,"type":"VEC3")"),
       "POSITION"},
      {"HugeCount",
       Replace(good, R"("componentType":5126,"count":3,"type":"VEC3")",
               R"("componentType":5126,"count":4611686018427387904,"type":"VEC3")"),
       "POSITION runs past"},
      {"NoMaterial", Replace(good, R"("material":0)", R"("material":5)"), "material 5"},
      {"NoPicture",
       Replace(good, R"("materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0.2,0.4,0.6,1]}}])",
               R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],)"
               R"("textures":[{"source":0}],"images":[{"uri":"Gone.png"}])"),
       "Gone.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("props/") + c.name;
    // Every case has a file name of its own, so no load can be answered by an earlier case's file.
    Write(path + ".gltf", c.text);
    std::string error = LoadError(path);
    // A file that loads after all gives an empty error, which fails both searches.
    EXPECT_NE(error.find(path + ".gltf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
  // The good file beside them loads.
  Write("props/Good.gltf", good);
  // Shows that the unpatched text is sound, so the cases built from it fail because of their
  // patch.
  EXPECT_EQ(LoadError("props/Good"), "");
}

}  // namespace
}  // namespace engine
