// How a mesh is shaded: a built-in shader kind, a colour, a texture and named properties; the light.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/handles.h"
#include "engine/render/shader_values.h"

namespace engine {

enum class ShaderKind { UnlitColor, UnlitTexture, LitColor, LitTexture };

// Names content uses for the built-in shaders: "Unlit/Color", "Unlit/Texture", "Lit/Color", "Lit/Texture".
std::string_view ShaderName(ShaderKind kind);
std::optional<ShaderKind> FindShader(std::string_view name);

class Material : public ShaderValues {
 public:
  explicit Material(ShaderKind kind = ShaderKind::UnlitColor) : shader(kind) {}

  ShaderKind shader;
  glm::vec4 color{1.0f};  // multiplies the texture and any vertex colours
  Texture texture;        // textured kinds draw white where it is none

  bool lit() const { return shader == ShaderKind::LitColor || shader == ShaderKind::LitTexture; }
  bool textured() const { return shader == ShaderKind::UnlitTexture || shader == ShaderKind::LitTexture; }
};

// A point or spot light as one draw sees it, in world space.
struct LocalLight {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // spots: the way the cone points
  glm::vec3 color{1.0f};                  // already scaled by the intensity
  float range = 10.0f;
  float spotCos = -1.0f;  // cosine of half the cone; -1 for a point light (lights every way)
};

// The most point and spot lights one draw is lit by; the nearest win.
constexpr int kMaxLocalLights = 4;

// One directional light plus an even ambient term, for the lit kinds; local lights come per draw.
struct Lighting {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};  // the way the light travels
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.25f};
};

}  // namespace engine
