// Reads meshes from Wavefront OBJ text: positions, texture coordinates, normals and faces.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"

namespace engine {

// Faces of more than three corners are cut into a fan. Corners without a normal get smooth
// normals from the faces. Grouping, smoothing and material statements are ignored; any other
// statement is skipped with a warning. A malformed line fails the whole read: the error (also
// logged) is "<name>:<line>: <what is wrong>".
std::optional<MeshData> ParseObj(std::string_view text, std::string_view name, std::string* error = nullptr);
std::optional<MeshData> LoadObj(const std::string& path, std::string* error = nullptr);

}  // namespace engine
