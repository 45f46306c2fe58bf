#include "engine/render/gltf.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <span>

#include "engine/core/log.h"

namespace engine {
namespace {

// Reads of files the glTF names go through the content source, and never leave it.
struct FileAccess {
  ContentSource* source = nullptr;
  std::string baseDir;  // the glTF file's folder inside the content, "" at its root
  std::string refused;  // the first path refused, for the error
};

bool Allowed(const std::string& path, FileAccess& access) {
  // tinygltf joins the file's folder and the uri; the uri alone must be a relative path too.
  std::string_view rest = path;
  if (!access.baseDir.empty() && rest.starts_with(access.baseDir + "/"))
    rest.remove_prefix(access.baseDir.size() + 1);
  if (IsSafeContentPath(rest) && IsSafeContentPath(path)) return true;
  if (access.refused.empty())
    access.refused = "'" + std::string(rest) + "' is not a path inside the data folder";
  return false;
}

bool FileExists(const std::string& path, void* user) {
  auto& access = *static_cast<FileAccess*>(user);
  return Allowed(path, access) && access.source->Exists(path);
}

std::string ExpandFilePath(const std::string& path, void*) { return path; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto& access = *static_cast<FileAccess*>(user);
  std::optional<std::string> bytes;
  if (Allowed(path, access)) bytes = access.source->Read(path);
  if (!bytes) {
    if (err) *err += "cannot read '" + path + "'\n";
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}

bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "content is read-only\n";
  return false;
}

// Pictures are decoded by the engine's own PNG reader, like every other picture of the game.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  std::optional<Image> decoded =
      DecodePng(std::span<const uint8_t>(bytes, size_t(size)), "glTF picture " + std::to_string(index));
  if (!decoded) {
    if (err) *err += "picture " + std::to_string(index) + " is not a PNG file\n";
    return false;
  }
  image->width = decoded->width;
  image->height = decoded->height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded->pixels);
  return true;
}

// Pictures are written by the generator itself: the writer keeps the uri it is given.
bool KeepImageUri(const std::string*, const std::string*, const tinygltf::Image*, bool, std::string*, void*) {
  return false;
}

struct Fail {
  std::string why;
};

// The most elements an accessor without data may stand for.
constexpr size_t kMaxElements = size_t(1) << 24;

// The elements of an accessor as floats, `comps` per element; normalised integers are scaled to 0..1.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int comps, const std::string& what) {
  if (index < 0 || size_t(index) >= m.accessors.size()) throw Fail{what + " names no accessor"};
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) throw Fail{what + " is a sparse accessor, which is not read"};
  if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != comps)
    throw Fail{what + " has " + std::to_string(tinygltf::GetNumComponentsInType(uint32_t(a.type))) +
               " components, not " + std::to_string(comps)};
  const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  const bool isU8 = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  const bool isU16 = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  if (!isFloat && !((isU8 || isU16) && a.normalized))
    throw Fail{what + " is neither floats nor normalised unsigned bytes or shorts"};
  if (a.bufferView < 0) {
    // All zeros, as glTF says; bounded, so a bad count cannot ask for any amount of memory.
    if (a.count > kMaxElements)
      throw Fail{what + " has more than " + std::to_string(kMaxElements) + " elements"};
    return std::vector<float>(a.count * size_t(comps), 0.0f);
  }
  if (size_t(a.bufferView) >= m.bufferViews.size()) throw Fail{what + " names no buffer view"};
  const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
  if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) throw Fail{what + " names no buffer"};
  const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
  const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  const int stride = a.ByteStride(v);
  const size_t element = size_t(componentSize) * size_t(comps);
  if (stride <= 0) throw Fail{what + " has a bad byte stride"};
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    throw Fail{what + ": its buffer view runs past its buffer"};
  // Checked in steps that cannot overflow: every element takes at least a byte of the view.
  if (a.count > v.byteLength || a.byteOffset > v.byteLength ||
      (a.count > 0 && size_t(stride) * (a.count - 1) + element > v.byteLength - a.byteOffset))
    throw Fail{what + " runs past its buffer view"};
  std::vector<float> out(a.count * size_t(comps), 0.0f);
  const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < comps; ++c) {
      const unsigned char* p = base + size_t(stride) * i + size_t(componentSize) * size_t(c);
      float f = 0.0f;
      if (isFloat) {
        std::memcpy(&f, p, sizeof f);
      } else if (isU8) {
        f = float(*p) / 255.0f;
      } else {
        uint16_t s;
        std::memcpy(&s, p, sizeof s);
        f = float(s) / 65535.0f;
      }
      if (!std::isfinite(f)) throw Fail{what + " holds a number that is not finite"};
      out[i * size_t(comps) + size_t(c)] = f;
    }
  return out;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, size_t vertexCount,
                                  const std::string& what) {
  if (size_t(index) >= m.accessors.size()) throw Fail{what + " names no accessor"};
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) throw Fail{what + " is a sparse accessor, which is not read"};
  if (a.type != TINYGLTF_TYPE_SCALAR) throw Fail{what + " are not scalars"};
  int size = 0;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) size = 1;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) size = 2;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) size = 4;
  if (size == 0) throw Fail{what + " are not unsigned integers"};
  if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
    throw Fail{what + " name no buffer view"};
  const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
  if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) throw Fail{what + " name no buffer"};
  const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
  const int stride = a.ByteStride(v);
  if (stride <= 0) throw Fail{what + " have a bad byte stride"};
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    throw Fail{what + ": their buffer view runs past its buffer"};
  if (a.count > v.byteLength || a.byteOffset > v.byteLength ||
      (a.count > 0 && size_t(stride) * (a.count - 1) + size_t(size) > v.byteLength - a.byteOffset))
    throw Fail{what + " run past their buffer view"};
  std::vector<uint32_t> out(a.count);
  const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = base + size_t(stride) * i;
    uint32_t value = 0;
    if (size == 1) {
      value = *p;
    } else if (size == 2) {
      uint16_t s;
      std::memcpy(&s, p, 2);
      value = s;
    } else {
      std::memcpy(&value, p, 4);
    }
    if (value >= vertexCount)
      throw Fail{what + ": index " + std::to_string(value) + " is past the " + std::to_string(vertexCount) +
                 " vertices"};
    out[i] = value;
  }
  return out;
}

glm::mat4 LocalMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3)
    m = glm::translate(m,
                       glm::vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
  if (n.rotation.size() == 4) {
    glm::quat q(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
    m *= glm::mat4_cast(glm::normalize(q));
  }
  if (n.scale.size() == 3)
    m = glm::scale(m, glm::vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
  return m;
}

// glTF's right-handed space into the engine's left-handed one: x is mirrored.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

class Builder {
 public:
  Builder(const tinygltf::Model& m, GltfModel& out) : m_(m), out_(out) {}

  void Run() {
    imageOf_.assign(m_.images.size(), -1);
    std::vector<int> roots;
    if (!m_.scenes.empty()) {
      size_t scene = m_.defaultScene >= 0 ? size_t(m_.defaultScene) : 0;
      if (scene >= m_.scenes.size())
        throw Fail{"the default scene " + std::to_string(scene) + " does not exist"};
      roots = m_.scenes[scene].nodes;
    } else {
      // No scene: every node that is nobody's child.
      std::vector<bool> child(m_.nodes.size(), false);
      for (const auto& n : m_.nodes)
        for (int c : n.children)
          if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
      for (size_t i = 0; i < m_.nodes.size(); ++i)
        if (!child[i]) roots.push_back(int(i));
    }
    visited_.assign(m_.nodes.size(), false);
    for (int r : roots) Visit(r, -1, glm::mat4(1.0f));
    if (parts_.empty()) throw Fail{"the scene holds no triangles"};
    Merge();
  }

 private:
  void Visit(int index, int parent, const glm::mat4& parentWorld) {
    if (index < 0 || size_t(index) >= m_.nodes.size())
      throw Fail{"a node list names node " + std::to_string(index) + ", which does not exist"};
    if (visited_[size_t(index)])
      throw Fail{"node " + std::to_string(index) + " is reached twice (a cycle or a shared child)"};
    visited_[size_t(index)] = true;
    const tinygltf::Node& n = m_.nodes[size_t(index)];
    glm::mat4 world = parentWorld * LocalMatrix(n);
    int self = int(out_.nodes.size());
    out_.nodes.push_back({n.name.empty() ? "node " + std::to_string(index) : n.name, parent,
                          kMirror * world * kMirror, n.mesh});
    if (n.mesh >= 0) {
      if (size_t(n.mesh) >= m_.meshes.size()) throw Fail{"node " + std::to_string(index) + " names no mesh"};
      size_t first = parts_.size();
      AddMesh(m_.meshes[size_t(n.mesh)], n.mesh, world);
      for (size_t i = first; i < parts_.size(); ++i) parts_[i].part.node = self;
    }
    for (int c : n.children) Visit(c, self, world);
  }

  void AddMesh(const tinygltf::Mesh& mesh, int meshIndex, const glm::mat4& world) {
    const std::string meshName = mesh.name.empty() ? "mesh " + std::to_string(meshIndex) : mesh.name;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // A mirroring node transform turns the winding too; so does the mirror into the engine's space.
    const bool reverse = glm::determinant(glm::mat3(world)) >= 0.0f;
    for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
      const tinygltf::Primitive& p = mesh.primitives[pi];
      std::string what = "mesh '" + meshName + "' primitive " + std::to_string(pi);
      if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
        throw Fail{what + " draws mode " + std::to_string(p.mode) + "; only triangles are read"};
      auto pos = p.attributes.find("POSITION");
      if (pos == p.attributes.end()) throw Fail{what + " has no POSITION"};
      Part part;
      part.part.name = mesh.primitives.size() > 1 ? meshName + "." + std::to_string(pi) : meshName;
      std::vector<float> xyz = ReadFloats(m_, pos->second, 3, what + " POSITION");
      size_t count = xyz.size() / 3;
      for (size_t i = 0; i < count; ++i) {
        glm::vec4 w = world * glm::vec4(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2], 1.0f);
        part.data.positions.push_back(glm::vec3(-w.x, w.y, w.z));
      }
      if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
        std::vector<float> n = ReadFloats(m_, it->second, 3, what + " NORMAL");
        if (n.size() != xyz.size())
          throw Fail{what + " has " + std::to_string(n.size() / 3) + " normals for " + std::to_string(count) +
                     " positions"};
        for (size_t i = 0; i < count; ++i) {
          glm::vec3 v = normalMatrix * glm::vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
          float len = glm::length(v);
          v = len > 0.0f ? v / len : glm::vec3(0, 1, 0);
          part.data.normals.push_back(glm::vec3(-v.x, v.y, v.z));
        }
      }
      if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
        std::vector<float> uv = ReadFloats(m_, it->second, 2, what + " TEXCOORD_0");
        if (uv.size() / 2 != count)
          throw Fail{what + " has " + std::to_string(uv.size() / 2) + " texture coordinates for " +
                     std::to_string(count) + " positions"};
        // glTF's v runs down the picture; the engine's runs up.
        for (size_t i = 0; i < count; ++i) part.data.uvs.push_back({uv[i * 2], 1.0f - uv[i * 2 + 1]});
      }
      if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end()) {
        const tinygltf::Accessor* a =
            size_t(it->second) < m_.accessors.size() ? &m_.accessors[size_t(it->second)] : nullptr;
        int comps = a && a->type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
        std::vector<float> c = ReadFloats(m_, it->second, comps, what + " COLOR_0");
        if (c.size() / size_t(comps) != count)
          throw Fail{what + " has a colour count unlike its position count"};
        for (size_t i = 0; i < count; ++i)
          part.data.colors.push_back({c[i * size_t(comps)], c[i * size_t(comps) + 1],
                                      c[i * size_t(comps) + 2], comps == 4 ? c[i * 4 + 3] : 1.0f});
      }
      std::vector<uint32_t> indices;
      if (p.indices >= 0) {
        indices = ReadIndices(m_, p.indices, count, what + " indices");
      } else {
        for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
      }
      if (indices.size() % 3 != 0)
        throw Fail{what + " has " + std::to_string(indices.size()) + " indices, not a multiple of 3"};
      for (size_t i = 0; i < indices.size(); i += 3) {
        part.data.indices.push_back(indices[i]);
        part.data.indices.push_back(reverse ? indices[i + 2] : indices[i + 1]);
        part.data.indices.push_back(reverse ? indices[i + 1] : indices[i + 2]);
      }
      if (part.data.normals.empty()) part.data.ComputeNormals();
      Material(p.material, part.part, what);
      parts_.push_back(std::move(part));
    }
  }

  void Material(int index, GltfPart& part, const std::string& what) {
    if (index < 0) return;  // glTF's default material: plain white
    if (size_t(index) >= m_.materials.size())
      throw Fail{what + " names material " + std::to_string(index) + ", which does not exist"};
    const tinygltf::Material& mat = m_.materials[size_t(index)];
    const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) part.baseColor = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
    int texture = mat.pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0) return;
    std::string matName =
        mat.name.empty() ? "material " + std::to_string(index) : "material '" + mat.name + "'";
    if (size_t(texture) >= m_.textures.size())
      throw Fail{matName + " names texture " + std::to_string(texture) + ", which does not exist"};
    if (mat.pbrMetallicRoughness.baseColorTexture.texCoord != 0)
      LogWarning("glTF " + matName + ": its picture's coordinates are read from set 0");
    const tinygltf::Texture& t = m_.textures[size_t(texture)];
    if (t.source < 0 || size_t(t.source) >= m_.images.size())
      throw Fail{matName + ": its texture names no picture"};
    const tinygltf::Image& img = m_.images[size_t(t.source)];
    if (img.image.empty() || img.width <= 0 || img.height <= 0)
      throw Fail{matName + ": its picture" + (img.uri.empty() ? std::string() : " '" + img.uri + "'") +
                 " could not be read"};
    int& mine = imageOf_[size_t(t.source)];
    if (mine < 0) {
      GltfImage gi;
      gi.image.width = img.width;
      gi.image.height = img.height;
      gi.image.channels = 4;
      gi.image.pixels = img.image;
      if (t.sampler >= 0 && size_t(t.sampler) < m_.samplers.size())
        gi.point = m_.samplers[size_t(t.sampler)].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
      mine = int(out_.images.size());
      out_.images.push_back(std::move(gi));
    }
    part.image = mine;
  }

  // One mesh of every part: attributes that only some parts have are filled in for the others.
  void Merge() {
    bool uvs = false, colors = false;
    for (const Part& p : parts_) {
      uvs |= !p.data.uvs.empty();
      colors |= !p.data.colors.empty();
    }
    MeshData& all = out_.mesh;
    for (Part& p : parts_) {
      auto base = uint32_t(all.positions.size());
      size_t n = p.data.positions.size();
      all.positions.insert(all.positions.end(), p.data.positions.begin(), p.data.positions.end());
      all.normals.insert(all.normals.end(), p.data.normals.begin(), p.data.normals.end());
      if (uvs) {
        if (p.data.uvs.empty()) p.data.uvs.assign(n, glm::vec2(0.0f));
        all.uvs.insert(all.uvs.end(), p.data.uvs.begin(), p.data.uvs.end());
      }
      if (colors) {
        if (p.data.colors.empty()) p.data.colors.assign(n, glm::vec4(1.0f));
        all.colors.insert(all.colors.end(), p.data.colors.begin(), p.data.colors.end());
      }
      p.part.firstIndex = uint32_t(all.indices.size());
      p.part.indexCount = uint32_t(p.data.indices.size());
      for (uint32_t i : p.data.indices) all.indices.push_back(base + i);
      out_.parts.push_back(p.part);
    }
    if (std::string problem = all.Check(); !problem.empty()) throw Fail{problem};
  }

  struct Part {
    GltfPart part;
    MeshData data;
  };
  const tinygltf::Model& m_;
  GltfModel& out_;
  std::vector<Part> parts_;
  std::vector<bool> visited_;
  std::vector<int> imageOf_;
};

std::string Folder(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  for (char& c : s)
    if (c == '\n') c = ';';
  return s;
}

}  // namespace

std::optional<GltfModel> ParseGltf(std::string_view bytes, const std::string& file, ContentSource& source,
                                   std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<GltfModel> {
    std::string message = file + ": " + why;
    LogError("cannot read mesh " + message);
    if (error) *error = message;
    return std::nullopt;
  };
  FileAccess access{&source, Folder(file), {}};
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
  loader.SetImageLoader(&LoadImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
  bool ok = false;
  try {
    if (binary)
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn,
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       unsigned(bytes.size()), access.baseDir);
    else
      ok = loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                      access.baseDir);
  } catch (const std::exception& e) {
    // The JSON reader throws on some malformed text.
    return fail(std::string("not valid glTF (") + e.what() + ")");
  }
  if (!access.refused.empty()) return fail(access.refused);
  if (!ok) return fail(err.empty() ? "not valid glTF" : Trim(err));
  if (!warn.empty()) LogWarning("glTF " + file + ": " + Trim(warn));
  GltfModel out;
  try {
    Builder(model, out).Run();
  } catch (const Fail& f) {
    return fail(f.why);
  }
  return out;
}

// ---- Writing ----

namespace {

// Appends `bytes` to the buffer, 4-aligned, as a new view; its index.
int AddView(tinygltf::Model& m, const void* bytes, size_t size, int target) {
  std::vector<unsigned char>& data = m.buffers[0].data;
  while (data.size() % 4) data.push_back(0);
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = data.size();
  v.byteLength = size;
  v.target = target;
  const auto* p = static_cast<const unsigned char*>(bytes);
  data.insert(data.end(), p, p + size);
  m.bufferViews.push_back(v);
  return int(m.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

}  // namespace

bool WriteGltf(const std::filesystem::path& file, const GltfWriteScene& scene, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "make-room";
  m.buffers.emplace_back();
  m.buffers[0].uri = file.stem().string() + ".bin";

  for (const GltfWriteMaterial& wm : scene.materials) {
    tinygltf::Material mat;
    mat.name = wm.name;
    mat.pbrMetallicRoughness.baseColorFactor = {wm.baseColor.r, wm.baseColor.g, wm.baseColor.b,
                                                wm.baseColor.a};
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    if (wm.baseColor.a < 1.0f) mat.alphaMode = "BLEND";
    if (!wm.picture.empty()) {
      tinygltf::Image img;
      img.uri = wm.picture;
      img.name = wm.name;
      m.images.push_back(img);
      tinygltf::Sampler s;
      s.magFilter = wm.point ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
      s.minFilter = wm.point ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
      m.samplers.push_back(s);
      tinygltf::Texture t;
      t.source = int(m.images.size() - 1);
      t.sampler = int(m.samplers.size() - 1);
      m.textures.push_back(t);
      mat.pbrMetallicRoughness.baseColorTexture.index = int(m.textures.size() - 1);
    }
    m.materials.push_back(mat);
  }

  for (const GltfWriteMesh& wm : scene.meshes) {
    const MeshData& d = wm.data;
    if (std::string problem = d.Check(); !problem.empty()) return fail("mesh '" + wm.name + "': " + problem);
    if (d.positions.empty()) return fail("mesh '" + wm.name + "' is empty");
    // Into glTF's right-handed space: x mirrored, the winding reversed, v down the picture.
    std::vector<glm::vec3> pos, nrm;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : d.positions) {
      pos.push_back({-p.x, p.y, p.z});
      lo = glm::min(lo, pos.back());
      hi = glm::max(hi, pos.back());
    }
    for (const glm::vec3& n : d.normals) nrm.push_back({-n.x, n.y, n.z});
    std::vector<glm::vec2> uv;
    for (const glm::vec2& t : d.uvs) uv.push_back({t.x, 1.0f - t.y});
    std::vector<uint32_t> idx;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
      idx.push_back(d.indices[i]);
      idx.push_back(d.indices[i + 2]);
      idx.push_back(d.indices[i + 1]);
    }
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.material = wm.material;
    int a =
        AddAccessor(m, AddView(m, pos.data(), pos.size() * sizeof(glm::vec3), TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, pos.size());
    m.accessors[size_t(a)].minValues = {lo.x, lo.y, lo.z};
    m.accessors[size_t(a)].maxValues = {hi.x, hi.y, hi.z};
    prim.attributes["POSITION"] = a;
    if (!nrm.empty())
      prim.attributes["NORMAL"] =
          AddAccessor(m, AddView(m, nrm.data(), nrm.size() * sizeof(glm::vec3), TINYGLTF_TARGET_ARRAY_BUFFER),
                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, nrm.size());
    if (!uv.empty())
      prim.attributes["TEXCOORD_0"] =
          AddAccessor(m, AddView(m, uv.data(), uv.size() * sizeof(glm::vec2), TINYGLTF_TARGET_ARRAY_BUFFER),
                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, uv.size());
    prim.indices = AddAccessor(
        m, AddView(m, idx.data(), idx.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());
    tinygltf::Mesh mesh;
    mesh.name = wm.name;
    mesh.primitives.push_back(prim);
    m.meshes.push_back(mesh);
  }

  tinygltf::Scene s;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const GltfWriteNode& wn = scene.nodes[i];
    if (wn.parent >= int(i)) return fail("node '" + wn.name + "' names a later parent");
    if (wn.mesh >= int(scene.meshes.size())) return fail("node '" + wn.name + "' names no mesh");
    tinygltf::Node n;
    n.name = wn.name;
    n.mesh = wn.mesh;
    // The mirror of x: translation x and the rotation's y and z change sign.
    if (wn.position != glm::vec3(0.0f)) n.translation = {-wn.position.x, wn.position.y, wn.position.z};
    glm::quat q = glm::normalize(wn.rotation);
    if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) n.rotation = {q.x, -q.y, -q.z, q.w};
    if (wn.scale != glm::vec3(1.0f)) n.scale = {wn.scale.x, wn.scale.y, wn.scale.z};
    m.nodes.push_back(n);
    if (wn.parent < 0)
      s.nodes.push_back(int(i));
    else
      m.nodes[size_t(wn.parent)].children.push_back(int(i));
  }
  m.scenes.push_back(s);
  m.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(&KeepImageUri, nullptr);
  if (!writer.WriteGltfSceneToFile(&m, file.string(), false, false, true, false))
    return fail("cannot be written");
  return true;
}

}  // namespace engine
