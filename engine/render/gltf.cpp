/*
 * Turns glTF text or .glb bytes into a GltfModel, and writes a GltfWriteScene back out as glTF.
 * Reading runs in two stages: tinygltf parses the bytes, fetching the files they name through
 * callbacks bound to a FileAccess, then a Builder checks and converts the parsed model. Inside the
 * Builder a bad value throws Fail, which ParseGltf turns into an error message and an empty
 * result. Both directions cross between glTF's right-handed space and the engine's left-handed one
 * by the same mirror of x, which is its own inverse, so positions, normals, rotations, matrices
 * and triangle winding have to change together.
 */
#include "engine/render/gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <span>

#include "engine/core/log.h"

namespace engine {
namespace {

// Reads of files the glTF names go through the content source, and never leave it.
struct FileAccess {
  // Borrowed, like the FileAccess itself, which the loader's callbacks reach through a plain void
  // pointer; both must stay alive until the load returns.
  ContentSource* source = nullptr;
  // Taken from the path given to ParseGltf by Folder(), without a trailing slash; Allowed() adds
  // the slash when it compares.
  std::string baseDir;  // the glTF file's folder inside the content, "" at its root
  // Stays empty while nothing is refused, which is how ParseGltf tells a refusal from other
  // failures.
  std::string refused;  // the first path refused, for the error
};

// Checks the path twice, once as the loader joined it and once without the folder. With the folder
// "models", "models/crate.bin" is tested both as "crate.bin" and as "models/crate.bin", and both
// must pass. At the content's root there is no prefix to strip and the two tests see the same
// text.
bool Allowed(const std::string& path, FileAccess& access) {
  // tinygltf joins the file's folder and the uri; the uri alone must be a relative path too.
  std::string_view rest = path;
  // The slash belongs to the comparison: without it the folder "models" would also match
  // "models2/a.bin" and cut that name in the wrong place.
  if (!access.baseDir.empty() && rest.starts_with(access.baseDir + "/"))
    rest.remove_prefix(access.baseDir.size() + 1);
  if (IsSafeContentPath(rest) && IsSafeContentPath(path)) return true;
  // Later refusals do not overwrite the first, so the error names the path where the trouble
  // began.
  if (access.refused.empty())
    access.refused = "'" + std::string(rest) + "' is not a path inside the data folder";
  return false;
}

// A refused path is reported as missing, but Allowed() has noted it in the FileAccess by then, so
// the final error can still give the real reason.
bool FileExists(const std::string& path, void* user) {
  auto& access = *static_cast<FileAccess*>(user);
  return Allowed(path, access) && access.source->Exists(path);
}

// Returns the path untouched, with no expansion of home folders or variables, so that Allowed()
// judges the same text the source is later asked for.
std::string ExpandFilePath(const std::string& path, void*) { return path; }

// Refused and unreadable paths take the same way out, because both leave the optional empty.
// Messages are appended to err, not assigned, since the loader gathers several in one string.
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

// Fills the write slot of the loader's callback table; the table is used for reading, so any
// attempt to write is answered with an error.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "content is read-only\n";
  return false;
}

// Pictures are decoded by the engine's own PNG reader, like every other picture of the game.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  // The width and height the loader asks for are ignored; the size comes from the decoded picture
  // itself.
  std::optional<Image> decoded =
      DecodePng(std::span<const uint8_t>(bytes, size_t(size)), "glTF picture " + std::to_string(index));
  if (!decoded) {
    if (err) *err += "picture " + std::to_string(index) + " is not a PNG file\n";
    return false;
  }
  image->width = decoded->width;
  image->height = decoded->height;
  // Four components of eight bits describe the decoded pixels as four bytes each. Material()
  // relies on it when it sets the engine image's channels to 4.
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

// What the readers and the Builder throw when the file cannot be used. It does not derive from
// std::exception, so code that calls them needs a handler for this type, as ParseGltf has around
// Builder::Run.
struct Fail {
  std::string why;
};

// The most elements an accessor without data may stand for.
constexpr size_t kMaxElements = size_t(1) << 24;

// The elements of an accessor as floats, `comps` per element; normalised integers are scaled to 0..1.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int comps, const std::string& what) {
  // The sign is tested before the cast, and the accessor is touched only after both tests.
  if (index < 0 || size_t(index) >= m.accessors.size()) throw Fail{what + " names no accessor"};
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) throw Fail{what + " is a sparse accessor, which is not read"};
  // An unknown type yields a component count that matches no request, so it fails here too, before
  // any size is computed from it.
  if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != comps)
    throw Fail{what + " has " + std::to_string(tinygltf::GetNumComponentsInType(uint32_t(a.type))) +
               " components, not " + std::to_string(comps)};
  const bool isFloat = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  const bool isU8 = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  const bool isU16 = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  // Integers are taken only with the normalized flag set; without it their values would be plain
  // numbers, and the division by 255 or 65535 below would be wrong.
  if (!isFloat && !((isU8 || isU16) && a.normalized))
    throw Fail{what + " is neither floats nor normalised unsigned bytes or shorts"};
  if (a.bufferView < 0) {
    // All zeros, as glTF says; bounded, so a bad count cannot ask for any amount of memory.
    if (a.count > kMaxElements)
      throw Fail{what + " has more than " + std::to_string(kMaxElements) + " elements"};
    // Without the bound above, a few bytes of file could ask for any size. At the bound, a
    // three-component accessor takes 16,777,216 x 3 x 4 bytes, which is 192 MiB.
    return std::vector<float>(a.count * size_t(comps), 0.0f);
  }
  if (size_t(a.bufferView) >= m.bufferViews.size()) throw Fail{what + " names no buffer view"};
  const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
  if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) throw Fail{what + " names no buffer"};
  const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
  const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  // The distance between the starts of two elements: the view's own stride when it has one, else
  // the packed element size. A value of zero or less marks a stride that cannot be used and is
  // refused below.
  const int stride = a.ByteStride(v);
  const size_t element = size_t(componentSize) * size_t(comps);
  if (stride <= 0) throw Fail{what + " has a bad byte stride"};
  // The offset is tested first, so the subtraction in the second test cannot wrap below zero.
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    throw Fail{what + ": its buffer view runs past its buffer"};
  // Checked in steps that cannot overflow: every element takes at least a byte of the view.
  if (a.count > v.byteLength || a.byteOffset > v.byteLength ||
      (a.count > 0 && size_t(stride) * (a.count - 1) + element > v.byteLength - a.byteOffset))
    throw Fail{what + " runs past its buffer view"};
  // From here on each read stays inside the buffer. The last element needs only its own bytes, not
  // a whole stride: three float triples at stride 32 need 32 x 2 + 12 = 76 bytes, not 96.
  std::vector<float> out(a.count * size_t(comps), 0.0f);
  const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < comps; ++c) {
      const unsigned char* p = base + size_t(stride) * i + size_t(componentSize) * size_t(c);
      float f = 0.0f;
      if (isFloat) {
        // Copied byte by byte because the file's offsets need not be aligned for a float.
        std::memcpy(&f, p, sizeof f);
      } else if (isU8) {
        // Maps 0 to 0.0, 51 to 0.2 and 255 to 1.0; the shorts below do the same over 65535.
        f = float(*p) / 255.0f;
      } else {
        uint16_t s;
        std::memcpy(&s, p, sizeof s);
        f = float(s) / 65535.0f;
      }
      // Keeping NaN and infinity out here lets later code compare values plainly, such as the test
      // for negative weights and the search for a clip's last key time.
      if (!std::isfinite(f)) throw Fail{what + " holds a number that is not finite"};
      out[i * size_t(comps) + size_t(c)] = f;
    }
  return out;
}

// Reads triangle indices of one, two or four bytes into 32 bits and checks each against the vertex
// count. A negative accessor index becomes a huge number in the cast and is refused with the rest.
// Unlike ReadFloats, it refuses an accessor without a buffer view instead of filling in zeros.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, size_t vertexCount,
                                  const std::string& what) {
  if (size_t(index) >= m.accessors.size()) throw Fail{what + " names no accessor"};
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) throw Fail{what + " is a sparse accessor, which is not read"};
  if (a.type != TINYGLTF_TYPE_SCALAR) throw Fail{what + " are not scalars"};
  // Stays 0 for signed and float types, so one test afterwards rejects whatever is not among the
  // three accepted.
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
    // Indices count from the primitive's own first vertex here. Merge() adds an offset to them
    // later, so one that was too large would silently point into another part's vertices.
    if (value >= vertexCount)
      throw Fail{what + ": index " + std::to_string(value) + " is past the " + std::to_string(vertexCount) +
                 " vertices"};
    out[i] = value;
  }
  return out;
}

// JOINTS_0: four unsigned bytes or shorts per vertex, not normalised.
std::vector<glm::uvec4> ReadJoints(const tinygltf::Model& m, int index, const std::string& what) {
  // The values returned are positions in the skin's joint list, not node numbers. Their range is
  // left to ReadSkinWeights, which knows the skin and which of the four slots carry weight.
  if (index < 0 || size_t(index) >= m.accessors.size()) throw Fail{what + " names no accessor"};
  const tinygltf::Accessor& a = m.accessors[size_t(index)];
  if (a.sparse.isSparse) throw Fail{what + " is a sparse accessor, which is not read"};
  if (a.type != TINYGLTF_TYPE_VEC4) throw Fail{what + " are not sets of four"};
  int size = 0;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) size = 1;
  if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) size = 2;
  // Normalised values would stand for fractions, which cannot name a joint.
  if (size == 0 || a.normalized) throw Fail{what + " are not unsigned bytes or shorts"};
  if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size())
    throw Fail{what + " name no buffer view"};
  const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
  if (v.buffer < 0 || size_t(v.buffer) >= m.buffers.size()) throw Fail{what + " name no buffer"};
  const std::vector<unsigned char>& data = m.buffers[size_t(v.buffer)].data;
  const int stride = a.ByteStride(v);
  const size_t element = size_t(size) * 4;
  if (stride <= 0) throw Fail{what + " have a bad byte stride"};
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    throw Fail{what + ": their buffer view runs past its buffer"};
  if (a.count > v.byteLength || a.byteOffset > v.byteLength ||
      (a.count > 0 && size_t(stride) * (a.count - 1) + element > v.byteLength - a.byteOffset))
    throw Fail{what + " run past their buffer view"};
  std::vector<glm::uvec4> out(a.count);
  const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < 4; ++c) {
      const unsigned char* p = base + size_t(stride) * i + size_t(size) * size_t(c);
      // Wide enough for both sizes, so bytes and shorts share the store into the result.
      uint16_t s16 = 0;
      if (size == 1) {
        s16 = *p;
      } else {
        std::memcpy(&s16, p, 2);
      }
      out[i][c] = s16;
    }
  return out;
}

// The node's placement in glTF's own space, not yet mirrored. A matrix of 16 numbers wins over the
// separate parts; with neither, the result is the identity.
glm::mat4 LocalMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the numbers are copied in order
    // without transposing.
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3)
    m = glm::translate(m,
                       glm::vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
  if (n.rotation.size() == 4) {
    // glm's constructor takes w first while glTF stores x, y, z, w, hence index 3 in front.
    glm::quat q(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
    m *= glm::mat4_cast(glm::normalize(q));
  }
  // Each step multiplies on the right, so a point is scaled first, then turned, then moved.
  // Another order would place children of unevenly scaled nodes wrongly.
  if (n.scale.size() == 3)
    m = glm::scale(m, glm::vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
  return m;
}

// glTF's right-handed space into the engine's left-handed one: x is mirrored.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

// The mirror of x, on a translation, a rotation (x, y, z, w) and a matrix.
glm::vec4 MirrorTranslation(glm::vec4 v) { return {-v.x, v.y, v.z, v.w}; }
// Mirroring x keeps a turn about x and reverses turns about y and z. A quarter turn about y, (0,
// 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), the same turn the other way. Applying it twice
// gives back the input, so reading and writing share it.
glm::vec4 MirrorRotation(glm::vec4 q) { return {q.x, -q.y, -q.z, q.w}; }

// Fills the node's position, rotation and scale relative to its parent, in the engine's space.
// Parts the file does not give keep the values the GltfNode already holds.
void EngineLocal(const tinygltf::Node& n, GltfNode& out) {
  if (n.matrix.size() == 16) {
    glm::vec3 skew;
    glm::vec4 perspective;
    // The mirror on both sides changes the space the matrix takes points from as well as the one
    // it gives them in; one side alone would leave a reflection inside the placement.
    glm::mat4 local = kMirror * LocalMatrix(n) * kMirror;
    // Fails on matrices that cannot be split, such as one that flattens an axis to zero. Skew and
    // perspective are worked out but not kept.
    if (!glm::decompose(local, out.scale, out.rotation, out.position, skew, perspective))
      throw Fail{"node '" + n.name + "' has a matrix that is not a placement"};
    out.rotation = glm::normalize(out.rotation);
    return;
  }
  if (n.translation.size() == 3)
    out.position = {-float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.rotation.size() == 4)
    out.rotation = glm::normalize(
        glm::quat(float(n.rotation[3]), float(n.rotation[0]), -float(n.rotation[1]), -float(n.rotation[2])));
  // Scale keeps its signs, because scaling along the axes and mirroring an axis give the same
  // result in either order.
  if (n.scale.size() == 3) out.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
}

// Converts one parsed model into one GltfModel; Run is meant to be called once per object. It
// keeps references to both, so they must outlive it, and a Fail thrown midway leaves the output
// half filled, to be thrown away by the caller.
class Builder {
  // A part's output record next to its own vertices and indices. They stay separate until Merge()
  // because it must know the attributes of all parts before it can join them.
  struct Part {
    GltfPart part;
    MeshData data;
  };

 public:
  Builder(const tinygltf::Model& m, GltfModel& out) : m_(m), out_(out) {}

  void Run() {
    // Sized before the walk starts, because Visit reaches Material() through AddMesh, and that
    // looks up pictures here.
    imageOf_.assign(m_.images.size(), -1);
    std::vector<int> roots;
    if (!m_.scenes.empty()) {
      // A negative default means the file names none, and the first scene is taken.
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
      // Nodes that form nothing but a cycle are all somebody's child, so none becomes a root and
      // none is visited.
      for (size_t i = 0; i < m_.nodes.size(); ++i)
        if (!child[i]) roots.push_back(int(i));
    }
    visited_.assign(m_.nodes.size(), false);
    nodeOf_.assign(m_.nodes.size(), -1);
    for (int r : roots) Visit(r, -1, glm::mat4(1.0f));
    if (parts_.empty()) throw Fail{"the scene holds no triangles"};
    // The order matters: Skins() and Clips() translate node numbers through nodeOf_, which is
    // complete only after the last Visit, and Merge() needs the full list of parts.
    Skins();
    Merge();
    Clips();
  }

 private:
  // Walks the node tree depth first, parents before children. A node's number in the output is
  // therefore larger than its parent's: if file node 5 is the first root and its first child is
  // node 2, they become 0 and 1.
  void Visit(int index, int parent, const glm::mat4& parentWorld) {
    if (index < 0 || size_t(index) >= m_.nodes.size())
      throw Fail{"a node list names node " + std::to_string(index) + ", which does not exist"};
    // Besides keeping the nodes a tree, this ends the recursion when the file's child lists form a
    // loop.
    if (visited_[size_t(index)])
      throw Fail{"node " + std::to_string(index) + " is reached twice (a cycle or a shared child)"};
    visited_[size_t(index)] = true;
    const tinygltf::Node& n = m_.nodes[size_t(index)];
    glm::mat4 world = parentWorld * LocalMatrix(n);
    int self = int(out_.nodes.size());
    nodeOf_[size_t(index)] = self;
    // Mirroring the finished world matrix agrees with multiplying the mirrored local ones, since
    // two mirrors side by side cancel out.
    GltfNode node{n.name.empty() ? "node " + std::to_string(index) : n.name, parent,
                  kMirror * world * kMirror, n.mesh};
    EngineLocal(n, node);
    out_.nodes.push_back(node);
    if (n.mesh >= 0) {
      if (size_t(n.mesh) >= m_.meshes.size()) throw Fail{"node " + std::to_string(index) + " names no mesh"};
      // A skin of -1 means none and passes. AddMesh and ReadSkinWeights index the skin list
      // without a further test, so this one must come first.
      if (n.skin >= int(m_.skins.size())) throw Fail{"node " + std::to_string(index) + " names no skin"};
      // Remembers where this mesh's parts begin, so that the loop below gives the node's number to
      // exactly the parts AddMesh adds.
      size_t first = parts_.size();
      // A skinned mesh is placed by its joints alone: its own node's transform is not applied.
      AddMesh(m_.meshes[size_t(n.mesh)], n.mesh, n.skin >= 0 ? glm::mat4(1.0f) : world, n.skin);
      for (size_t i = first; i < parts_.size(); ++i) parts_[i].part.node = self;
    }
    for (int c : n.children) Visit(c, self, world);
  }

  // Turns each primitive into a Part, with the world transform already worked into its vertices. A
  // mesh used by two nodes is therefore read twice and yields two sets of parts.
  void AddMesh(const tinygltf::Mesh& mesh, int meshIndex, const glm::mat4& world, int skin) {
    const std::string meshName = mesh.name.empty() ? "mesh " + std::to_string(meshIndex) : mesh.name;
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale. With
    // scale (2, 1, 1) the normal (1, 1, 0) goes to (0.5, 1, 0) before it is brought to length 1.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // A mirroring node transform turns the winding too; so does the mirror into the engine's space.
    const bool reverse = glm::determinant(glm::mat3(world)) >= 0.0f;
    for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
      const tinygltf::Primitive& p = mesh.primitives[pi];
      std::string what = "mesh '" + meshName + "' primitive " + std::to_string(pi);
      // A mode of -1 means the file gives none, which glTF defines as triangles.
      if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
        throw Fail{what + " draws mode " + std::to_string(p.mode) + "; only triangles are read"};
      auto pos = p.attributes.find("POSITION");
      if (pos == p.attributes.end()) throw Fail{what + " has no POSITION"};
      Part part;
      // A mesh "crate" with two primitives gives parts "crate.0" and "crate.1"; with a single one
      // the part is plain "crate".
      part.part.name = mesh.primitives.size() > 1 ? meshName + "." + std::to_string(pi) : meshName;
      std::vector<float> xyz = ReadFloats(m_, pos->second, 3, what + " POSITION");
      size_t count = xyz.size() / 3;
      for (size_t i = 0; i < count; ++i) {
        // The node's transform is applied in glTF's space and x is mirrored afterwards; the
        // normals below follow the same order.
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
          // A normal of length zero cannot be scaled to length 1, so it points up instead of
          // dividing by zero.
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
        // Looks at the accessor early only to choose between three and four components. A bad
        // index gives a null pointer here, and ReadFloats then reports it with a proper message.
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
      if (skin >= 0) ReadSkinWeights(p, count, skin, what, part);
      std::vector<uint32_t> indices;
      if (p.indices >= 0) {
        indices = ReadIndices(m_, p.indices, count, what + " indices");
      } else {
        // Without an index list the vertices are used in order, three to a triangle.
        for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
      }
      // The loop below reads three at a time, so a leftover index would make it run past the end.
      if (indices.size() % 3 != 0)
        throw Fail{what + " has " + std::to_string(indices.size()) + " indices, not a multiple of 3"};
      for (size_t i = 0; i < indices.size(); i += 3) {
        part.data.indices.push_back(indices[i]);
        part.data.indices.push_back(reverse ? indices[i + 2] : indices[i + 1]);
        part.data.indices.push_back(reverse ? indices[i + 1] : indices[i + 2]);
      }
      // Runs after the triangles are stored, so it works on positions and winding already in the
      // engine's space. It also gives each part normals, which Merge() copies without filling
      // gaps.
      if (part.data.normals.empty()) part.data.ComputeNormals();
      Material(p.material, part.part, what);
      parts_.push_back(std::move(part));
    }
  }

  // Reads four joints and four weights per vertex and brings the weights to a sum of 1. For
  // example (2, 1, 1, 0) has the sum 4 and becomes (0.5, 0.25, 0.25, 0). A vertex whose weights
  // are all zero keeps them at zero.
  void ReadSkinWeights(const tinygltf::Primitive& p, size_t count, int skin, const std::string& what,
                       Part& part) {
    auto j = p.attributes.find("JOINTS_0");
    auto w = p.attributes.find("WEIGHTS_0");
    if (j == p.attributes.end() || w == p.attributes.end())
      throw Fail{what + " is skinned but has no JOINTS_0 and WEIGHTS_0"};
    std::vector<glm::uvec4> joints = ReadJoints(m_, j->second, what + " JOINTS_0");
    std::vector<float> weights = ReadFloats(m_, w->second, 4, what + " WEIGHTS_0");
    if (joints.size() != count || weights.size() / 4 != count)
      throw Fail{what + " has joints or weights unlike its position count"};
    const size_t jointCount = m_.skins[size_t(skin)].joints.size();
    for (size_t i = 0; i < count; ++i) {
      glm::vec4 weight(weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]);
      for (int c = 0; c < 4; ++c) {
        if (weight[c] < 0.0f) throw Fail{what + " has a negative weight"};
        // Only slots that carry weight must name a real joint; files may leave any number in the
        // unused ones.
        if (weight[c] > 0.0f && joints[i][c] >= jointCount)
          throw Fail{what + ": joint " + std::to_string(joints[i][c]) + " is past the skin's " +
                     std::to_string(jointCount) + " joints"};
        // Replaces whatever an unused slot held, so that a number past the joint list does not
        // travel on into the mesh.
        if (weight[c] == 0.0f) joints[i][c] = 0;
      }
      // Weights that do not add up to 1 are shared out in their proportions.
      float sum = weight.x + weight.y + weight.z + weight.w;
      weight = sum > 0.0f ? weight / sum : glm::vec4(0.0f);
      part.data.joints.push_back(joints[i]);
      part.data.weights.push_back(weight);
    }
    // The file's own skin number stays valid in the output because Skins() adds all skins in the
    // file's order, without skipping one.
    part.part.skin = skin;
  }

  // Converts each skin of the file, including those no mesh uses, so a joint outside the chosen
  // scene is an error even there.
  void Skins() {
    for (size_t si = 0; si < m_.skins.size(); ++si) {
      const tinygltf::Skin& skin = m_.skins[si];
      GltfSkin out;
      out.name = skin.name.empty() ? "skin " + std::to_string(si) : skin.name;
      const std::string what = "skin '" + out.name + "'";
      for (int j : skin.joints) {
        if (j < 0 || size_t(j) >= m_.nodes.size() || nodeOf_[size_t(j)] < 0)
          throw Fail{what + " names joint node " + std::to_string(j) + ", which is not in the scene"};
        out.joints.push_back(nodeOf_[size_t(j)]);
      }
      if (skin.inverseBindMatrices >= 0) {
        std::vector<float> m = ReadFloats(m_, skin.inverseBindMatrices, 16, what + " inverse bind matrices");
        if (m.size() / 16 != out.joints.size())
          throw Fail{what + " has " + std::to_string(m.size() / 16) + " inverse bind matrices for " +
                     std::to_string(out.joints.size()) + " joints"};
        for (size_t k = 0; k < out.joints.size(); ++k) {
          glm::mat4 ibm = glm::make_mat4(m.data() + k * 16);
          // Mirrored on both sides like the nodes' world matrices. In the product of joint,
          // inverse bind matrix and vertex the inner mirrors then cancel, and the result is glTF's
          // own skinned position with x mirrored.
          out.inverseBind.push_back(kMirror * ibm * kMirror);
        }
      } else {
        // glTF takes missing inverse bind matrices as identities.
        out.inverseBind.assign(out.joints.size(), glm::mat4(1.0f));
      }
      out_.skins.push_back(std::move(out));
    }
  }

  // Names from the root down, joined by slashes, such as "body/arm/hand". Clips address nodes by
  // this text, and WriteGltf builds its paths the same way to find them again. Unnamed nodes
  // appear under the "node 3" kind of name that Visit gave them.
  std::string PathOf(int node) const {
    std::string path = out_.nodes[size_t(node)].name;
    for (int p = out_.nodes[size_t(node)].parent; p >= 0; p = out_.nodes[size_t(p)].parent)
      path = out_.nodes[size_t(p)].name + "/" + path;
    return path;
  }

  // Converts each animation into a clip whose channels own copies of their times and values, so
  // channels that share a sampler in the file do not share data here.
  void Clips() {
    for (size_t ai = 0; ai < m_.animations.size(); ++ai) {
      const tinygltf::Animation& anim = m_.animations[ai];
      AnimationClip clip;
      clip.name = anim.name.empty() ? "clip " + std::to_string(ai) : anim.name;
      const std::string what = "animation '" + clip.name + "'";
      for (size_t ci = 0; ci < anim.channels.size(); ++ci) {
        const tinygltf::AnimationChannel& ch = anim.channels[ci];
        const std::string where = what + " channel " + std::to_string(ci);
        ClipChannel out;
        if (ch.target_path == "translation") {
          out.property = ClipProperty::Translation;
        } else if (ch.target_path == "rotation") {
          out.property = ClipProperty::Rotation;
        } else if (ch.target_path == "scale") {
          out.property = ClipProperty::Scale;
        } else {
          // Other targets, such as glTF's morph weights, are dropped with a warning, and the
          // clip's remaining channels are still read.
          LogWarning("glTF " + where + ": '" + ch.target_path + "' is not played");
          continue;
        }
        if (ch.target_node < 0 || size_t(ch.target_node) >= m_.nodes.size() ||
            nodeOf_[size_t(ch.target_node)] < 0)
          throw Fail{where + " moves a node that is not in the scene"};
        out.path = PathOf(nodeOf_[size_t(ch.target_node)]);
        if (ch.sampler < 0 || size_t(ch.sampler) >= anim.samplers.size())
          throw Fail{where + " names no sampler"};
        const tinygltf::AnimationSampler& sampler = anim.samplers[size_t(ch.sampler)];
        if (sampler.interpolation == "STEP") {
          out.interpolation = ClipInterpolation::Step;
        } else if (sampler.interpolation == "CUBICSPLINE") {
          out.interpolation = ClipInterpolation::CubicSpline;
        } else {
          // Linear is glTF's default, and any other unknown word ends up here too.
          out.interpolation = ClipInterpolation::Linear;
        }
        out.times = ReadFloats(m_, sampler.input, 1, where + " times");
        const int comps = out.property == ClipProperty::Rotation ? 4 : 3;
        std::vector<float> v = ReadFloats(m_, sampler.output, comps, where + " values");
        // One vec4 per stored element, not per key: a cubic spline stores an in-tangent, a value
        // and an out-tangent for each key, so 2 keys give 6 entries. The mirror only changes
        // signs, so it is right for tangents as well as values.
        for (size_t k = 0; k + size_t(comps) <= v.size(); k += size_t(comps)) {
          glm::vec4 value(v[k], v[k + 1], v[k + 2], comps == 4 ? v[k + 3] : 0.0f);
          out.values.push_back(out.property == ClipProperty::Rotation      ? MirrorRotation(value)
                               : out.property == ClipProperty::Translation ? MirrorTranslation(value)
                                                                           : value);
        }
        // The clip lasts until the latest key among all its channels.
        for (float t : out.times) clip.duration = std::max(clip.duration, t);
        clip.channels.push_back(std::move(out));
      }
      if (std::string problem = clip.Check(); !problem.empty()) throw Fail{problem};
      out_.clips.push_back(std::move(clip));
    }
  }

  // Fills the part's colour and picture. The material's number is checked only when a primitive
  // uses it, so faults in unused materials do not stop the load.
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
    // The load goes on, but AddMesh reads TEXCOORD_0 alone, so the picture may sit differently
    // than the file intends.
    if (mat.pbrMetallicRoughness.baseColorTexture.texCoord != 0)
      LogWarning("glTF " + matName + ": its picture's coordinates are read from set 0");
    const tinygltf::Texture& t = m_.textures[size_t(texture)];
    if (t.source < 0 || size_t(t.source) >= m_.images.size())
      throw Fail{matName + ": its texture names no picture"};
    const tinygltf::Image& img = m_.images[size_t(t.source)];
    // An image entry can be present without pixels; that becomes an error only here, where a part
    // needs it.
    if (img.image.empty() || img.width <= 0 || img.height <= 0)
      throw Fail{matName + ": its picture" + (img.uri.empty() ? std::string() : " '" + img.uri + "'") +
                 " could not be read"};
    // A reference into the table, so setting it below records the picture. Later parts with the
    // same source reuse that entry, whose point flag comes from the texture that was met first.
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
    // Finds out first which attributes occur in at least one part, because an attribute in the
    // merged mesh needs one entry for each vertex.
    bool uvs = false, colors = false, skinned = false;
    for (const Part& p : parts_) {
      uvs |= !p.data.uvs.empty();
      colors |= !p.data.colors.empty();
      skinned |= !p.data.joints.empty();
    }
    MeshData& all = out_.mesh;
    for (Part& p : parts_) {
      // Taken before this part's vertices are added. If the first part has 4 vertices and 6
      // indices, the second has base 4 and firstIndex 6, and its index 0 is stored as 4.
      auto base = uint32_t(all.positions.size());
      size_t n = p.data.positions.size();
      all.positions.insert(all.positions.end(), p.data.positions.begin(), p.data.positions.end());
      all.normals.insert(all.normals.end(), p.data.normals.begin(), p.data.normals.end());
      if (uvs) {
        // Parts without texture coordinates get (0, 0), and parts without colours get opaque white
        // below.
        if (p.data.uvs.empty()) p.data.uvs.assign(n, glm::vec2(0.0f));
        all.uvs.insert(all.uvs.end(), p.data.uvs.begin(), p.data.uvs.end());
      }
      if (colors) {
        if (p.data.colors.empty()) p.data.colors.assign(n, glm::vec4(1.0f));
        all.colors.insert(all.colors.end(), p.data.colors.begin(), p.data.colors.end());
      }
      if (skinned) {
        // Unskinned parts keep no weights of their own: they move with their node.
        std::vector<glm::uvec4> joints = p.data.joints;
        std::vector<glm::vec4> weights = p.data.weights;
        // Joints and weights are filled together; ReadSkinWeights also adds them in pairs, so
        // testing the joints is enough for both.
        if (joints.empty()) joints.assign(n, glm::uvec4(0)), weights.assign(n, glm::vec4(0.0f));
        all.joints.insert(all.joints.end(), joints.begin(), joints.end());
        all.weights.insert(all.weights.end(), weights.begin(), weights.end());
      }
      p.part.firstIndex = uint32_t(all.indices.size());
      p.part.indexCount = uint32_t(p.data.indices.size());
      for (uint32_t i : p.data.indices) all.indices.push_back(base + i);
      out_.parts.push_back(p.part);
    }
    // The last test of the whole: an empty text means no problem, anything else stops the load.
    if (std::string problem = all.Check(); !problem.empty()) throw Fail{problem};
  }

  const tinygltf::Model& m_;
  GltfModel& out_;
  // Filled by AddMesh in the order of the walk and joined by Merge() in that same order.
  std::vector<Part> parts_;
  // By file node number; true from the moment Visit enters a node.
  std::vector<bool> visited_;
  std::vector<int> nodeOf_;  // file node index to ours, -1 where not in the scene
  // File image number to a place in the output's images, -1 until a material first uses the
  // picture.
  std::vector<int> imageOf_;
};

// "models/crate.gltf" gives "models"; a name without a slash gives an empty text, the content's
// root.
std::string Folder(const std::string& file) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

// Makes the loader's messages fit on one log line: "a\nb\n" loses its last line break and becomes
// "a;b".
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  for (char& c : s)
    if (c == '\n') c = ';';
  return s;
}

}  // namespace

// Reads a whole glTF from memory; `file` serves for messages, for the folder of the files it names
// and for choosing the format. Each failure is logged, copied to `error` if that is given, and
// answered with an empty result.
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
  // The callbacks must be set before loading, or the loader would use its own file functions
  // instead of the content source.
  loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
  loader.SetImageLoader(&LoadImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // Only the exact ending ".glb" selects the binary form, and other names are read as JSON text.
  // The length test comes first because size() - 4 would wrap on a shorter name.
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
  // Tested before the loader's own verdict, so the message names the refused path rather than the
  // consequence the loader saw.
  if (!access.refused.empty()) return fail(access.refused);
  if (!ok) return fail(err.empty() ? "not valid glTF" : Trim(err));
  if (!warn.empty()) LogWarning("glTF " + file + ": " + Trim(warn));
  // Local until the Builder has finished, so a Fail discards the half-built model and the caller
  // gets nothing of it.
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

// Describes a view from its first byte, so each accessor here has a view of its own. The count is
// in elements, not floats: ten positions are 10, not 30.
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

// Builds the complete model in memory and writes it in the last step, so a scene that fails a
// check is refused before the writer runs. Materials, meshes, nodes and skins are added in the
// scene's order, which lets its index numbers be used unchanged in the file. Unlike ParseGltf, it
// does not log a failure, it only fills `error`.
bool WriteGltf(const std::filesystem::path& file, const GltfWriteScene& scene, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return false;
  };
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "make-room";
  m.buffers.emplace_back();
  // The vertex data goes into a second file named after the first: "room.gltf" refers to
  // "room.bin".
  m.buffers[0].uri = file.stem().string() + ".bin";

  for (const GltfWriteMaterial& wm : scene.materials) {
    tinygltf::Material mat;
    mat.name = wm.name;
    mat.pbrMetallicRoughness.baseColorFactor = {wm.baseColor.r, wm.baseColor.g, wm.baseColor.b,
                                                wm.baseColor.a};
    // Written out because glTF's default is 1, fully metallic.
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    // glTF's default mode ignores alpha, so a colour with alpha 0.5 would be drawn opaque without
    // this.
    if (wm.baseColor.a < 1.0f) mat.alphaMode = "BLEND";
    if (!wm.picture.empty()) {
      // Each material with a picture gets its own image, sampler and texture, even if two name the
      // same file, so each keeps its own filter.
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
    // Without a position the bounds below would stay infinite, which JSON cannot hold.
    if (d.positions.empty()) return fail("mesh '" + wm.name + "' is empty");
    // Into glTF's right-handed space: x mirrored, the winding reversed, v down the picture.
    std::vector<glm::vec3> pos, nrm;
    // Gathered from the mirrored positions, because the bounds must describe the numbers in the
    // file: x from 2 to 5 becomes -5 to -2.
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
      // Swapping the last two corners makes up for the mirror, as AddMesh does when reading;
      // without it the triangles would face the other way.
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
    // glTF demands the least and greatest values on POSITION accessors.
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
    if (!d.joints.empty()) {
      std::vector<uint16_t> joints;
      // glTF allows joints as bytes or shorts only, so the 32-bit numbers are narrowed. They are
      // stored unnormalised, as ReadJoints expects.
      for (const glm::uvec4& j : d.joints)
        for (int c = 0; c < 4; ++c) joints.push_back(uint16_t(j[c]));
      prim.attributes["JOINTS_0"] = AddAccessor(
          m, AddView(m, joints.data(), joints.size() * sizeof(uint16_t), TINYGLTF_TARGET_ARRAY_BUFFER),
          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC4, d.joints.size());
      prim.attributes["WEIGHTS_0"] = AddAccessor(
          m, AddView(m, d.weights.data(), d.weights.size() * sizeof(glm::vec4), TINYGLTF_TARGET_ARRAY_BUFFER),
          TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, d.weights.size());
    }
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
    // Parents must come before their children: node 2 may name 0 or 1. This rules out cycles,
    // ensures that the parent is already in the model when the child is added to it, and lets the
    // paths be built in one pass further down.
    if (wn.parent >= int(i)) return fail("node '" + wn.name + "' names a later parent");
    if (wn.mesh >= int(scene.meshes.size())) return fail("node '" + wn.name + "' names no mesh");
    if (wn.skin >= int(scene.skins.size())) return fail("node '" + wn.name + "' names no skin");
    tinygltf::Node n;
    n.name = wn.name;
    n.mesh = wn.mesh;
    n.skin = wn.skin;
    // The mirror of x: translation x and the rotation's y and z change sign.
    if (wn.position != glm::vec3(0.0f)) n.translation = {-wn.position.x, wn.position.y, wn.position.z};
    glm::quat q = glm::normalize(wn.rotation);
    // Compared after normalising, so that a scaled identity also counts as no turn. Parts equal to
    // glTF's defaults are left out, and EngineLocal leaves its own values alone when they are
    // missing.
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

  for (const GltfWriteSkin& ws : scene.skins) {
    if (ws.inverseBind.size() != ws.joints.size())
      return fail("skin '" + ws.name + "' has a matrix count unlike its joint count");
    tinygltf::Skin skin;
    skin.name = ws.name;
    std::vector<float> mats;
    for (size_t k = 0; k < ws.joints.size(); ++k) {
      if (ws.joints[k] < 0 || ws.joints[k] >= int(scene.nodes.size()))
        return fail("skin '" + ws.name + "' names no node " + std::to_string(ws.joints[k]));
      skin.joints.push_back(ws.joints[k]);
      // The same product that Skins() uses for reading; mirroring twice gives back the engine's
      // matrix.
      glm::mat4 g = kMirror * ws.inverseBind[k] * kMirror;
      mats.insert(mats.end(), glm::value_ptr(g), glm::value_ptr(g) + 16);
    }
    skin.inverseBindMatrices =
        AddAccessor(m, AddView(m, mats.data(), mats.size() * sizeof(float), 0), TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TYPE_MAT4, ws.joints.size());
    m.skins.push_back(skin);
  }

  std::vector<std::string> paths;
  // Works in one pass because the node loop above has already refused a parent that comes later.
  for (const GltfWriteNode& wn : scene.nodes)
    paths.push_back(wn.parent < 0 ? wn.name : paths[size_t(wn.parent)] + "/" + wn.name);
  for (const AnimationClip& clip : scene.clips) {
    if (std::string problem = clip.Check(); !problem.empty()) return fail(problem);
    tinygltf::Animation anim;
    anim.name = clip.name;
    for (const ClipChannel& c : clip.channels) {
      // The text must match in full. If two nodes share a path, the first one is taken.
      auto node = std::find(paths.begin(), paths.end(), c.path);
      if (node == paths.end()) return fail("clip '" + clip.name + "' moves no node '" + c.path + "'");
      const bool rotation = c.property == ClipProperty::Rotation;
      std::vector<float> values;
      for (const glm::vec4& v : c.values) {
        glm::vec4 g = rotation                                  ? MirrorRotation(v)
                      : c.property == ClipProperty::Translation ? MirrorTranslation(v)
                                                                : v;
        // Translations and scales are stored as three numbers, so the fourth component of the
        // engine's value is dropped for them.
        values.insert(values.end(), {g.x, g.y, g.z});
        if (rotation) values.push_back(g.w);
      }
      tinygltf::AnimationSampler sampler;
      sampler.input = AddAccessor(m, AddView(m, c.times.data(), c.times.size() * sizeof(float), 0),
                                  TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, c.times.size());
      // glTF wants the bounds of the key times. First and last serve as least and greatest, which
      // needs at least one time and ascending order.
      m.accessors[size_t(sampler.input)].minValues = {c.times.front()};
      m.accessors[size_t(sampler.input)].maxValues = {c.times.back()};
      // Counts stored values, not keys, so a cubic spline channel has three for each of its times.
      sampler.output = AddAccessor(m, AddView(m, values.data(), values.size() * sizeof(float), 0),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, c.values.size());
      sampler.interpolation = c.interpolation == ClipInterpolation::Step          ? "STEP"
                              : c.interpolation == ClipInterpolation::CubicSpline ? "CUBICSPLINE"
                                                                                  : "LINEAR";
      anim.samplers.push_back(sampler);
      tinygltf::AnimationChannel channel;
      channel.sampler = int(anim.samplers.size() - 1);
      // The place in `paths` is the node's number in the file, since both lists follow
      // scene.nodes.
      channel.target_node = int(node - paths.begin());
      channel.target_path = rotation                            ? "rotation"
                            : c.property == ClipProperty::Scale ? "scale"
                                                                : "translation";
      anim.channels.push_back(channel);
    }
    m.animations.push_back(anim);
  }

  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(&KeepImageUri, nullptr);
  // The flags leave pictures and buffer outside the file, indent the JSON and choose text over the
  // binary form, so the name's ending does not change the format.
  if (!writer.WriteGltfSceneToFile(&m, file.string(), false, false, true, false))
    return fail("cannot be written");
  return true;
}

}  // namespace engine
