/*
 * Draws the engine's frames with OpenGL 3.3 core: meshes, lines, particles, a shadow map, depth of
 * field and 2D quads. Init builds the programs and the shared buffers, after which textures,
 * targets and meshes live in maps keyed by the ids the caller passes in. DoBeginCamera sets the
 * framebuffer, the fixed state and viewProj_ that the 3D draws then rely on, and a draw that
 * changes blending, culling or depth writes puts them back. The shadow pass fills a depth map that
 * lit meshes read later, and DoEndFrame lays the 2D batch over the window.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/ui_material.h"

namespace engine {
namespace {

// Shared by the four mesh programs. The attribute locations are a contract with DoUploadMesh and
// with the line and particle vertex arrays, which enable some of them and give constants for the
// rest.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
}
)";

// LIT and TEXTURED choose the variant. uLightDir is the way the light travels, hence the minus
// sign in the dot product. A local light at distance 5 with range 10 gives 1 - 25/100 = 0.75,
// squared to about 0.56. A spotCos of -1 or less means no cone; with 0.5 the light rises from
// nothing at cosine 0.5 to full at 0.6, a fifth of the way to 1.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#ifdef LIT
uniform int uLocalCount;
uniform vec3 uLocalPos[MAX_LOCAL];
uniform vec3 uLocalDir[MAX_LOCAL];
uniform vec3 uLocalColor[MAX_LOCAL];
uniform vec2 uLocalShape[MAX_LOCAL];  // range, cosine of half the cone
uniform int uShadowOn;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
// 1 where the directional light reaches, 0 in the shadow, soft over four taps at the edges.
float Sunlit() {
  if (uShadowOn == 0) return 1.0;
  vec4 s = uShadowMatrix * vec4(vWorld, 1.0);
  vec3 p = s.xyz / s.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = (vec2(i % 2, i / 2) - 0.5) * texel;
    sum += texture(uShadowMap, vec3(p.xy + o, p.z));
  }
  return sum * 0.25;
}
#endif
out vec4 fragColor;
void main() {
  vec4 c = uColor * vColor;
#ifdef TEXTURED
  c *= texture(uTex, vUv);
#endif
#ifdef LIT
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0) * Sunlit();
  for (int i = 0; i < uLocalCount; ++i) {
    vec3 toLight = uLocalPos[i] - vWorld;
    float d = length(toLight);
    float range = uLocalShape[i].x;
    if (d <= 0.0 || d >= range) continue;
    vec3 l = toLight / d;
    // Falls to nothing at the range, so a light never pops as objects move in and out of it.
    float k = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
    float fade = k * k;
    float spotCos = uLocalShape[i].y;
    if (spotCos > -1.0) fade *= smoothstep(spotCos, mix(spotCos, 1.0, 0.2), dot(-l, uLocalDir[i]));
    light += uLocalColor[i] * max(dot(n, l), 0.0) * fade;
  }
  c.rgb *= light;
#endif
  fragColor = c;
}
)";

// Reads just the position, at the same location as the mesh shader, so casters are drawn from the
// vertex arrays that DoUploadMesh made.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Nothing to output: the shadow framebuffer has no colour, and the depth is written without the
// shader's help.
const char* kShadowFragment = R"(
void main() {}
)";

// Side of the square shadow map in texels. Storage and the viewport of the shadow pass both use
// it, and the mesh shader asks the texture for its size, so changing it here is enough.
constexpr int kShadowSize = 2048;

// A triangle over the whole viewport, made from the vertex index alone.
const char* kFullVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Depth of field: each pixel gathers a disc of its neighbours as wide as its own blur; a nearer
// neighbour only counts as far as its own blur reaches, so sharp things in front keep their edges.
const char* kDofFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uDepth;
uniform vec2 uClip;   // near, far
uniform vec4 uFocus;  // focus distance, blur start, blur range, largest radius in pixels
uniform vec2 uTexel;
out vec4 fragColor;
float Distance(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  float n = uClip.x, f = uClip.y;
  return 2.0 * n * f / (f + n - z * (f - n));
}
float Blur(float d) {
  float far = clamp((d - uFocus.y) / max(uFocus.z, 0.0001), 0.0, 1.0);
  float near = clamp((uFocus.x - d) / max(uFocus.x, 0.0001), 0.0, 1.0);
  return max(far, near) * uFocus.w;
}
void main() {
  float d = Distance(vUv);
  float r = Blur(d);
  vec4 sum = texture(uTex, vUv);
  float weight = 1.0;
  const int kTaps = 24;
  for (int i = 0; i < kTaps; ++i) {
    float t = sqrt((float(i) + 0.5) / float(kTaps));
    float a = float(i) * 2.39996;
    vec2 offset = vec2(cos(a), sin(a)) * t * r;
    vec2 uv = vUv + offset * uTexel;
    float sd = Distance(uv);
    float k = sd >= d ? 1.0 : clamp(Blur(sd) / max(length(offset), 0.001), 0.0, 1.0);
    sum += texture(uTex, uv) * k;
    weight += k;
  }
  fragColor = vec4((sum / weight).rgb, 1.0);
}
)";

// Positions are window pixels that uProj maps to clip space. Depth is fixed at 0, so quads overlap
// purely in the order they are drawn.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// There is no untextured variant: a quad without a texture samples the white one that BindTexture
// supplies and shows its plain vertex colour.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// "UI/ChannelNoise": the quad cut into _Segment horizontal bands, each torn sideways by its own amount,
// red and blue pulled apart, and grain over it, all scaled by _NoiseStrength; _NoiseSeed picks the pattern.
const char* kUiChannelNoiseFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float _NoiseStrength;
uniform float _NoiseSeed;
uniform int _Segment;
out vec4 fragColor;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  float strength = clamp(_NoiseStrength, 0.0, 1.0);
  float bands = max(float(_Segment), 1.0);
  float band = floor(vUv.y * bands);
  float tear = (hash(band * 12.9898 + _NoiseSeed * 78.233) - 0.5) * strength * 0.2;
  vec4 r = texture(uTex, vUv + vec2(tear + 0.01 * strength, 0.0));
  vec4 g = texture(uTex, vUv + vec2(tear, 0.0));
  vec4 b = texture(uTex, vUv + vec2(tear - 0.01 * strength, 0.0));
  float grain = hash(dot(gl_FragCoord.xy, vec2(12.9898, 78.233)) + _NoiseSeed * 3.7);
  vec4 c = vec4(r.r, g.g, b.b, g.a) * vColor;
  // Bands flicker darker too, so a flat colour breaks up as well as a picture.
  c.rgb *= 1.0 - strength * 0.6 * hash(band + _NoiseSeed * 5.1);
  c.rgb = mix(c.rgb, vec3(grain), strength * 0.35);
  fragColor = c;
}
)";

// Returns 0 on failure with the driver's log in error and the shader already deleted, so the
// caller has nothing to release. Logs longer than the buffer are cut.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds one program from two sources that carry no version line of their own. On any failure it
// frees what it made, fills error and returns 0.
GLuint Link(const std::string& defines, const char* vertex, const char* fragment, std::string& error) {
  // The version directive has to come before all other code, so the defines follow it. MAX_LOCAL
  // comes from kMaxLocalLights, which keeps the shader's arrays as long as those filled in
  // DoDrawMesh.
  std::string head =
      "#version 330 core\n#define MAX_LOCAL " + std::to_string(kMaxLocalLights) + "\n" + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are merely marked for deletion; they go away together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// No mipmap filter is chosen because the textures here have level 0 alone; a mipmapped minifying
// filter would make them incomplete.
GLint FilterOf(TextureFilter f) { return f == TextureFilter::Point ? GL_NEAREST : GL_LINEAR; }
GLint WrapOf(TextureWrap w) { return w == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Must run once for each new texture, as GL's default minifying filter expects mipmaps. It leaves
// the texture bound to the active unit.
void ApplyOptions(GLuint name, const TextureInfo& info) {
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(info.options.filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(info.options.filter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(info.options.wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(info.options.wrap));
}

// Pictures come top row first; GL keeps the bottom row first, which puts uv (0, 0) at the bottom-left.
std::vector<uint8_t> BottomUp(std::span<const uint8_t> pixels, int width, int height, int channels) {
  std::vector<uint8_t> copy(pixels.begin(), pixels.end());
  FlipRows(copy, width, height, channels);
  return copy;
}

// One interleaved vertex as it lies in the buffer: 3 + 3 + 2 + 4 = 12 floats. DoUploadMesh takes
// its offsets from here, so a reordered field still works, but a new one needs its own attribute
// there.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

// Owns the GL objects behind the ids. Its methods assume that the window's GL context is current,
// from Init through to destruction.
class GlRenderer final : public Renderer {
 public:
  // Makes no GL calls; the object can draw only after Init has returned true.
  explicit GlRenderer(Window& window) : window_(window) {}
  ~GlRenderer() override;
  bool Init(std::string& error);

 protected:
  glm::ivec2 DoScreenSize() const override { return window_.drawableSize(); }
  // The Do functions that create something store it under the id when they succeed and return
  // false otherwise, leaving no entry behind.
  bool DoCreateTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels) override;
  void DoUpdateTexture(uint32_t id, const TextureInfo& info, int x, int y, int width, int height,
                       std::span<const uint8_t> pixels) override;
  void DoSetTextureOptions(uint32_t id, const TextureInfo& info) override;
  void DoDestroyTexture(uint32_t id) override;
  bool DoCreateTarget(uint32_t id, uint32_t textureId, const RenderTargetInfo& info) override;
  bool DoReadTarget(uint32_t id, const RenderTargetInfo& info, std::vector<uint8_t>& rgba) override;
  void DoDestroyTarget(uint32_t id) override;
  bool DoUploadMesh(uint32_t id, const MeshData& data) override;
  void DoDestroyMesh(uint32_t id) override;
  // Just remembered here; DoBeginFrame turns it into the multisampling switch, so a change shows
  // from the next frame.
  void DoSetQuality(int level) override { quality_ = level; }
  void DoBeginFrame(const glm::vec4& clearColor) override;
  void DoBeginCamera(const CameraParams& camera, uint32_t targetId, glm::ivec4 rect,
                     glm::ivec2 targetSize) override;
  void DoDrawMesh(uint32_t meshId, const glm::mat4& model, const Material& material, uint32_t textureId,
                  std::span<const LocalLight> lights) override;
  void DoDrawLine(const MeshData& ribbon, const glm::vec4& color) override;
  void DoDrawParticles(const MeshData& quads, ParticleBlend blend) override;
  void DoBeginShadowPass(const glm::mat4& lightViewProj) override;
  void DoDrawShadowCaster(uint32_t meshId, const glm::mat4& model) override;
  void DoEndShadowPass() override;
  void DoEndCamera() override;
  void DoDrawDepthOfField(uint32_t sourceId, uint32_t destinationId, glm::ivec4 rect,
                          const DepthOfFieldParams& params) override;
  void DoEndFrame(const Batch2D& batch, std::span<const Batch2D::Run> runs) override;
  bool DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2 size) override;

 private:
  // A uniform found by asking the linked program, so a shader can gain a float or int property
  // without a new field in Program.
  struct Extra {
    std::string name;
    GLint location;
    GLenum type;
  };
  // A linked program and its uniform locations. A location of -1 means the shader has no such
  // uniform, and GL ignores writes to -1, so drawing code can set uniforms without asking which
  // variant it has.
  struct Program {
    GLuint name = 0;
    GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, tex = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, proj = -1;
    GLint localCount = -1, localPos = -1, localDir = -1, localColor = -1, localShape = -1;
    GLint shadowOn = -1, shadowMatrix = -1, shadowMap = -1;
    GLint depth = -1, clip = -1, focus = -1, texel = -1;
    std::vector<Extra> extras;  // float and int uniforms that material properties feed
  };
  // The unlit colour program set up for geometry already in world space (lines, particles).
  void UseUnlitWorldSpace(const glm::vec4& color);
  // A vao of 0 marks an entry that has no GL objects yet; DoUploadMesh tests for it.
  struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  // At most one of depth and depthTexture is set, depending on the options; both are 0 for a
  // target without depth. The colour texture is not owned here but by textures_, under textureId.
  struct GlTarget {
    GLuint fbo = 0, depth = 0, depthTexture = 0;
    uint32_t textureId = 0;
  };

  bool MakeProgram(Program& p, const std::string& defines, const char* vs, const char* fs,
                   std::string& error);
  GLuint TextureName(uint32_t id) const;
  void BindTexture(uint32_t id);

  // Held by reference, so the window must outlive the renderer.
  Window& window_;
  // Indexed by casting the shader kind. A further kind needs a larger array and a row in Init's
  // table.
  std::array<Program, 4> mesh_;  // by ShaderKind
  Program ui_;
  Program uiNoise_;  // "UI/ChannelNoise"
  Program shadow_;
  Program dof_;
  // The core profile refuses to draw without a vertex array, even when the shader works from the
  // vertex index alone.
  GLuint emptyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowDepth_ = 0;
  // Also holds the colour textures of render targets, so a target can be sampled like any picture.
  std::unordered_map<uint32_t, GLuint> textures_;
  std::unordered_map<uint32_t, GlTarget> targets_;
  std::unordered_map<uint32_t, GlMesh> meshes_;
  // One white texel, standing in wherever a texture is absent or its id is unknown.
  GLuint white_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0, lineEbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, particleColorVbo_ = 0, particleEbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
  // How many quads the 2D index buffer has room for at present, not how many the last frame drew.
  size_t uiIndexQuads_ = 0;
  // Written by DoBeginCamera and read by mesh, line and particle draws, which therefore belong
  // between it and DoEndCamera.
  glm::mat4 viewProj_{1.0f};
  int quality_ = 0;
};

// Links a program, looks up the uniforms the renderer knows by name, collects the remaining float
// and int ones, and fixes the sampler units. On failure p.name is 0 and error holds the log.
bool GlRenderer::MakeProgram(Program& p, const std::string& defines, const char* vs, const char* fs,
                             std::string& error) {
  p.name = Link(defines, vs, fs, error);
  if (!p.name) return false;
  p.model = glGetUniformLocation(p.name, "uModel");
  p.viewProj = glGetUniformLocation(p.name, "uViewProj");
  p.normalMatrix = glGetUniformLocation(p.name, "uNormalMatrix");
  p.color = glGetUniformLocation(p.name, "uColor");
  p.tex = glGetUniformLocation(p.name, "uTex");
  p.lightDir = glGetUniformLocation(p.name, "uLightDir");
  p.lightColor = glGetUniformLocation(p.name, "uLightColor");
  p.ambient = glGetUniformLocation(p.name, "uAmbient");
  p.proj = glGetUniformLocation(p.name, "uProj");
  p.localCount = glGetUniformLocation(p.name, "uLocalCount");
  p.localPos = glGetUniformLocation(p.name, "uLocalPos");
  p.localDir = glGetUniformLocation(p.name, "uLocalDir");
  p.localColor = glGetUniformLocation(p.name, "uLocalColor");
  p.localShape = glGetUniformLocation(p.name, "uLocalShape");
  p.shadowOn = glGetUniformLocation(p.name, "uShadowOn");
  p.shadowMatrix = glGetUniformLocation(p.name, "uShadowMatrix");
  p.shadowMap = glGetUniformLocation(p.name, "uShadowMap");
  p.depth = glGetUniformLocation(p.name, "uDepth");
  p.clip = glGetUniformLocation(p.name, "uClip");
  p.focus = glGetUniformLocation(p.name, "uFocus");
  p.texel = glGetUniformLocation(p.name, "uTexel");
  // The rest of the uniforms are discovered. Of the shaders here, only the channel noise one
  // yields entries: _NoiseStrength and _NoiseSeed as floats, and _Segment as an int.
  GLint count = 0;
  glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.name, GLuint(i), sizeof name, nullptr, &size, &type, name);
    // Set per draw from its lights and the frame's shadow map, never from material properties.
    if (std::string_view(name).starts_with("uLocal") || std::string_view(name).starts_with("uShadow"))
      continue;
    // Samplers report types of their own, so they do not slip in with the ints and have their unit
    // overwritten by a material.
    if (type == GL_FLOAT || type == GL_INT)
      p.extras.push_back({name, glGetUniformLocation(p.name, name), type});
  }
  // glUniform writes to the program in use. The sampler units are stored in the program, so
  // setting them once here lasts for its lifetime.
  glUseProgram(p.name);
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  // The shadow map and the depth picture share unit 1, as no program samples both. Unit 0 is
  // always the colour texture.
  if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
  if (p.depth >= 0) glUniform1i(p.depth, 1);
  return true;
}

// Creates everything that does not depend on the scene. It stops at the first failure with the
// reason in error; objects made up to then are left for the destructor.
bool GlRenderer::Init(std::string& error) {
  const std::pair<ShaderKind, const char*> kinds[] = {
      {ShaderKind::UnlitColor, ""},
      {ShaderKind::UnlitTexture, "#define TEXTURED\n"},
      {ShaderKind::LitColor, "#define LIT\n"},
      {ShaderKind::LitTexture, "#define LIT\n#define TEXTURED\n"},
  };
  // The defines must match what Material::lit and the texture of each kind expect, since
  // DoDrawMesh picks the program by kind and sets light uniforms when lit() holds.
  for (const auto& [kind, defines] : kinds) {
    if (!MakeProgram(mesh_[size_t(kind)], defines, kMeshVertex, kMeshFragment, error)) {
      // The kind goes in front of the log, because all four variants come from the same source and
      // the message alone would not tell them apart.
      error = std::string(ShaderName(kind)) + ": " + error;
      return false;
    }
  }
  if (!MakeProgram(ui_, "", kUiVertex, kUiFragment, error)) {
    error = "2D: " + error;
    return false;
  }
  if (!MakeProgram(uiNoise_, "", kUiVertex, kUiChannelNoiseFragment, error)) {
    error = "UI/ChannelNoise: " + error;
    return false;
  }
  if (!MakeProgram(shadow_, "", kShadowVertex, kShadowFragment, error)) {
    error = "shadow map: " + error;
    return false;
  }
  if (!MakeProgram(dof_, "", kFullVertex, kDofFragment, error)) {
    error = "depth of field: " + error;
    return false;
  }
  glGenVertexArrays(1, &emptyVao_);
  // The shadow map: depth only, compared in the lookup; outside it everything is lit.
  glGenTextures(1, &shadowDepth_);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  // Linear filtering on a comparing texture blends the results of the comparisons, which adds to
  // the softness of the four taps in the shader.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // Border depth 1 is the farthest value, so a lookup beside the map passes the comparison and
  // counts as lit.
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // A sampler2DShadow needs the comparison switched on. The lookup then passes where the
  // fragment's depth is no greater than the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
  // Without a colour attachment the framebuffer must neither draw nor read colour. Both settings
  // belong to the framebuffer that is bound, so they are made before it is released.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  GLenum shadowStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (shadowStatus != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's framebuffer is incomplete (" + std::to_string(shadowStatus) + ")";
    return false;
  }

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  // With Repeat and point filtering, any uv at all reads the same white texel.
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  ApplyOptions(white_,
               TextureInfo{1, 1, TextureFormat::RGBA8, {TextureFilter::Point, TextureWrap::Repeat}, {}});

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glGenBuffers(1, &lineEbo_);
  // The vertex array goes first because it records the element buffer binding. DoDrawLine later
  // fills the indices through that record, without binding lineEbo_ again.
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineEbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &particleColorVbo_);
  glGenBuffers(1, &particleEbo_);
  // Positions and colours sit in separate buffers, as MeshData brings them in separate arrays and
  // they can then be uploaded without interleaving.
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  // The array buffer binding is not part of the vertex array; each glVertexAttribPointer captures
  // the one bound at that moment. Hence this bind has to stand between the two pointer calls.
  glBindBuffer(GL_ARRAY_BUFFER, particleColorVbo_);
  // Location 3 is aColor in the mesh shader. Locations 1 and 2 stay disabled and take constants in
  // DoDrawParticles.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiEbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
  // Here the locations follow the 2D vertex shader: 0 position, 1 uv, 2 colour. They are unrelated
  // to the mesh layout.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  // Rows are packed without padding. With GL's default alignment of 4, a one-channel picture 5
  // pixels wide would be read as 8 bytes per row and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // One check covers all the setup above, since GL holds an error until it is asked for.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

// Also runs after an Init that failed halfway, so names may still be 0; GL ignores 0 when deleting
// buffers, textures and vertex arrays.
GlRenderer::~GlRenderer() {
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.depthTexture) glDeleteTextures(1, &t.depthTexture);
  }
  // This loop frees the colour textures of the targets as well, which is why the loop above leaves
  // them alone.
  for (auto& [id, name] : textures_) glDeleteTextures(1, &name);
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  for (auto& p : mesh_)
    if (p.name) glDeleteProgram(p.name);
  if (ui_.name) glDeleteProgram(ui_.name);
  if (uiNoise_.name) glDeleteProgram(uiNoise_.name);
  if (shadow_.name) glDeleteProgram(shadow_.name);
  if (dof_.name) glDeleteProgram(dof_.name);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowDepth_) glDeleteTextures(1, &shadowDepth_);
  if (white_) glDeleteTextures(1, &white_);
  GLuint vaos[] = {lineVao_, uiVao_, particleVao_},
         buffers[] = {lineVbo_, lineEbo_, uiVbo_, uiEbo_, particleVbo_, particleColorVbo_, particleEbo_};
  // The counts must follow the two arrays above when a buffer or vertex array is added.
  glDeleteVertexArrays(3, vaos);
  glDeleteBuffers(7, buffers);
}

// Falls back to white for an id that is not in the map, so drawing with a destroyed texture gives
// plain colour instead of failing.
GLuint GlRenderer::TextureName(uint32_t id) const {
  auto it = textures_.find(id);
  return it != textures_.end() ? it->second : white_;
}

void GlRenderer::BindTexture(uint32_t id) {
  // Unit 1 may still be active after a shadow or depth binding, and without this the texture would
  // land there.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id ? TextureName(id) : white_);
}

// Uploads a picture given top row first and files it under id. If GL reports an error, the texture
// is deleted and the map stays as it was.
bool GlRenderer::DoCreateTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels) {
  // Empties out errors left by earlier calls, so that the check below speaks for this texture
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The rows are flipped in a copy, because the caller's pixels are read-only.
  std::vector<uint8_t> rows = BottomUp(pixels, info.width, info.height, info.channels());
  if (info.format == TextureFormat::R8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, info.width, info.height, 0, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    // A glyph atlas reads as white with the byte as alpha, so vertex colours tint it.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.width, info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
  }
  ApplyOptions(name, info);
  // Running out of texture memory or asking for too large a size shows up here, not as a return
  // value of glTexImage2D.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    LogError("renderer: GL error " + std::to_string(e) + " making a texture");
    glDeleteTextures(1, &name);
    return false;
  }
  textures_[id] = name;
  return true;
}

// Replaces a rectangle whose x and y are counted from the picture's top-left, the same way round
// as the pixels passed to DoCreateTexture.
void GlRenderer::DoUpdateTexture(uint32_t id, const TextureInfo& info, int x, int y, int width, int height,
                                 std::span<const uint8_t> pixels) {
  std::vector<uint8_t> rows = BottomUp(pixels, width, height, info.channels());
  glBindTexture(GL_TEXTURE_2D, TextureName(id));
  GLenum format = info.format == TextureFormat::R8 ? GL_RED : GL_RGBA;
  // The rectangle's own rows are flipped above, and its place is flipped here: y 10 with height 20
  // in a texture 100 high starts at GL row 100 - 10 - 20 = 70.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, info.height - y - height, width, height, format, GL_UNSIGNED_BYTE,
                  rows.data());
}

void GlRenderer::DoSetTextureOptions(uint32_t id, const TextureInfo& info) {
  ApplyOptions(TextureName(id), info);
}

// Unknown ids are ignored, so a second call does nothing. Afterwards the id reads as white through
// TextureName.
void GlRenderer::DoDestroyTexture(uint32_t id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second);
  textures_.erase(it);
}

// Makes a framebuffer with a colour texture and, if asked for, depth. The target is stored under
// id and its colour under textureId, and neither is stored unless the framebuffer is complete and
// free of errors.
bool GlRenderer::DoCreateTarget(uint32_t id, uint32_t textureId, const RenderTargetInfo& info) {
  while (glGetError() != GL_NO_ERROR) {
  }
  GlTarget t;
  t.textureId = textureId;
  GLuint colour = 0;
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.width, info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The filter is the caller's, but the wrap is always Clamp, so samples past the edge, as depth
  // of field takes, do not bring in the opposite side.
  ApplyOptions(
      colour,
      TextureInfo{
          info.width, info.height, TextureFormat::RGBA8, {info.options.filter, TextureWrap::Clamp}, {}});
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  // depthTexture wins over plain depth and also serves for depth testing. It costs a texture that
  // can be sampled, where the renderbuffer below cannot.
  if (info.options.depthTexture) {
    glGenTextures(1, &t.depthTexture);
    glBindTexture(GL_TEXTURE_2D, t.depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, info.width, info.height, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // Averaging depths across an outline would invent a distance where nothing stands, so they are
    // read unfiltered.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depthTexture, 0);
  } else if (info.options.depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, info.width, info.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  // Both results are taken before anything else happens, since the clear and the log need them and
  // glGetError forgets an error once read.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  GLenum e = glGetError();
  if (status == GL_FRAMEBUFFER_COMPLETE && e == GL_NO_ERROR) {
    // A new target starts clear, not with whatever the driver left in the memory.
    glViewport(0, 0, info.width, info.height);
    // A scissor left on by a camera would limit the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE || e != GL_NO_ERROR) {
    LogError("renderer: cannot make a render target (status " + std::to_string(status) + ", error " +
             std::to_string(e) + ")");
    // Nothing has entered the maps yet, so every object is deleted by hand, including the colour
    // texture.
    glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.depthTexture) glDeleteTextures(1, &t.depthTexture);
    glDeleteTextures(1, &colour);
    return false;
  }
  textures_[textureId] = colour;
  targets_[id] = t;
  return true;
}

// Copies the target's colour into rgba as 4 bytes per pixel, resizing it to fit. An unknown id
// returns false and leaves rgba alone.
bool GlRenderer::DoReadTarget(uint32_t id, const RenderTargetInfo& info, std::vector<uint8_t>& rgba) {
  auto it = targets_.find(id);
  if (it == targets_.end()) return false;
  // Widened before multiplying, so a large target cannot overflow int.
  rgba.resize(size_t(info.width) * size_t(info.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.fbo);
  glReadPixels(0, 0, info.width, info.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL returns the bottom row first, while pictures elsewhere in the renderer are passed top row
  // first.
  FlipRows(rgba, info.width, info.height, 4);
  return true;
}

void GlRenderer::DoDestroyTarget(uint32_t id) {
  auto it = targets_.find(id);
  if (it == targets_.end()) return;
  glDeleteFramebuffers(1, &it->second.fbo);
  if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
  if (it->second.depthTexture) glDeleteTextures(1, &it->second.depthTexture);
  // The colour texture goes through the texture map, so its entry disappears with it. The target
  // is erased last, as the iterator is still read here.
  DoDestroyTexture(it->second.textureId);
  targets_.erase(it);
}

// Interleaves the separate arrays of data and uploads them, either as a new mesh or over the one
// already stored under id. Normals, uvs and colours may each be empty, but one that is present
// must have an entry for every position.
bool GlRenderer::DoUploadMesh(uint32_t id, const MeshData& data) {
  std::vector<MeshVertex> vertices(data.vertexCount());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = data.positions[i];
    // Defaults for missing arrays: a normal pointing up, uv zero and white, which leaves the
    // material's colour unchanged.
    vertices[i].normal = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
    vertices[i].uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
    vertices[i].color = data.colors.empty() ? glm::vec4(1.0f) : data.colors[i];
  }
  // The lookup inserts an empty entry for a new id, whose vao of 0 then leads into the creation
  // branch.
  GlMesh& m = meshes_[id];
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    const std::pair<GLint, size_t> attributes[] = {{3, offsetof(MeshVertex, position)},
                                                   {3, offsetof(MeshVertex, normal)},
                                                   {2, offsetof(MeshVertex, uv)},
                                                   {4, offsetof(MeshVertex, color)}};
    // The index in this table is the attribute location, so its order must follow the mesh vertex
    // shader.
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, attributes[a].first, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(attributes[a].second));
    }
  } else {
    // Binding the vertex array brings the element buffer back with it, but not the array buffer,
    // which has to be bound again by hand.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  }
  // Allocates fresh storage each time, so a second upload may be larger or smaller than the first.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Released so that a later element buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  // Draws take their length from here, and it must change together with the index buffer.
  m.indexCount = GLsizei(data.indices.size());
  return true;
}

void GlRenderer::DoDestroyMesh(uint32_t id) {
  auto it = meshes_.find(id);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ebo);
  meshes_.erase(it);
}

// Prepares the window for a new frame. Scissor and write masks are reset before the clear because
// glClear obeys them: with depth writes off, for example, the old depths would stay.
void GlRenderer::DoBeginFrame(const glm::vec4& clearColor) {
  glm::ivec2 size = window_.drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Multisampling needs both a quality above 0 and a window that was created with samples.
  if (quality_ > 0 && window_.samples() > 0)
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Points drawing at the camera's rectangle and sets all the state that the 3D draws take for
// granted. Since depth of field and the 2D pass leave depth testing and culling off, it is set
// anew for each camera.
void GlRenderer::DoBeginCamera(const CameraParams& camera, uint32_t targetId, glm::ivec4 rect, glm::ivec2) {
  GLuint fbo = 0;
  // An id without a target, such as that of a camera with none, leaves framebuffer 0, the window.
  if (auto it = targets_.find(targetId); it != targets_.end()) fbo = it->second.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  // The scissor keeps the clear (and wide lines) inside the camera's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  glDepthMask(GL_TRUE);
  // CameraClear::Nothing matches neither branch, so the camera draws over the colour and depth
  // already there.
  if (camera.clear == CameraClear::Color) {
    glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == CameraClear::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a surface drawn again in exactly the same place shows the later draw.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The scene is left-handed; seen through its projection the outward-facing triangles wind clockwise.
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  // Colour blends by source alpha, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75. This keeps a target's alpha usable when it is later drawn as a picture.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The aspect comes from the pixel rectangle. With a height of 0 the division yields infinity or
  // NaN, which ProjectionMatrix replaces with 1.
  viewProj_ = camera.ProjectionMatrix(float(rect.z) / float(rect.w)) * camera.ViewMatrix();
}

// Draws one mesh with the viewProj_ of the current camera. Every uniform the variant uses is set
// anew, since programs keep their values from one draw to the next. An unknown mesh id draws
// nothing.
void GlRenderer::DoDrawMesh(uint32_t meshId, const glm::mat4& model, const Material& material,
                            uint32_t textureId, std::span<const LocalLight> lights) {
  auto it = meshes_.find(meshId);
  if (it == meshes_.end()) return;
  const Program& p = mesh_[size_t(material.shader)];
  glUseProgram(p.name);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  // Normals need the inverse transpose to stay perpendicular under uneven scale: a model stretched
  // to 2 along x scales the normal's x by 0.5. The shader brings the length back to 1.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(p.color, 1, glm::value_ptr(material.color));
  if (material.lit()) {
    const Lighting& l = lighting();
    float len = glm::length(l.direction);
    // A direction of zero length cannot be normalized, so the light then shines straight down.
    glm::vec3 dir = len > 0.0f ? l.direction / len : glm::vec3(0, -1, 0);
    glUniform3fv(p.lightDir, 1, glm::value_ptr(dir));
    glm::vec3 colour = l.color * l.intensity;
    glUniform3fv(p.lightColor, 1, glm::value_ptr(colour));
    glUniform3fv(p.ambient, 1, glm::value_ptr(l.ambient));
    std::array<glm::vec3, kMaxLocalLights> pos{}, spotDir{}, tint{};
    std::array<glm::vec2, kMaxLocalLights> shape{};
    // Lights beyond kMaxLocalLights are dropped from the end of the span, so the caller's order
    // decides which ones count.
    int n = int(std::min(lights.size(), size_t(kMaxLocalLights)));
    for (int i = 0; i < n; ++i) {
      const LocalLight& ll = lights[size_t(i)];
      pos[size_t(i)] = ll.position;
      float dl = glm::length(ll.direction);
      // The shader compares this with the cone's cosine, which holds only for a unit vector; a
      // zero direction becomes forward.
      spotDir[size_t(i)] = dl > 0.0f ? ll.direction / dl : glm::vec3(0, 0, 1);
      tint[size_t(i)] = ll.color;
      shape[size_t(i)] = {ll.range, ll.spotCos};
    }
    glUniform1i(p.localCount, n);
    // Sent even when it is 0, or the program would go on using the shadow setting of an earlier
    // draw.
    glUniform1i(p.shadowOn, shadowsReady() ? 1 : 0);
    if (shadowsReady()) {
      glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix()));
      // Leaves unit 1 active; BindTexture further down switches back to unit 0.
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    }
    // With no lights the arrays may keep old values, as uLocalCount of 0 stops the shader's loop
    // before it reads them.
    if (n > 0) {
      glUniform3fv(p.localPos, n, glm::value_ptr(pos[0]));
      glUniform3fv(p.localDir, n, glm::value_ptr(spotDir[0]));
      glUniform3fv(p.localColor, n, glm::value_ptr(tint[0]));
      glUniform2fv(p.localShape, n, glm::value_ptr(shape[0]));
    }
  }
  // Properties the material does not set fall back to zero, not to the last material's value.
  for (const Extra& e : p.extras) {
    if (e.type == GL_FLOAT)
      glUniform1f(e.location, material.GetFloat(e.name));
    else
      glUniform1i(e.location, material.GetInt(e.name));
  }
  BindTexture(textureId);
  glBindVertexArray(it->second.vao);
  glDrawElements(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

// Selects the program and fills its uniforms, but binds no vertex array and draws nothing;
// DoDrawLine and DoDrawParticles go on from there. The identity matrices leave positions where the
// caller put them in the world.
void GlRenderer::UseUnlitWorldSpace(const glm::vec4& color) {
  const Program& p = mesh_[size_t(ShaderKind::UnlitColor)];
  glUseProgram(p.name);
  glm::mat4 identity(1.0f);
  glm::mat3 identity3(1.0f);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
  glUniform4fv(p.color, 1, glm::value_ptr(color));
  for (const Extra& e : p.extras) {
    if (e.type == GL_FLOAT)
      glUniform1f(e.location, 0.0f);
    else
      glUniform1i(e.location, 0);
  }
}

// Draws a ribbon of triangles in one colour. Just its positions and indices are read.
void GlRenderer::DoDrawLine(const MeshData& ribbon, const glm::vec4& color) {
  UseUnlitWorldSpace(color);
  glBindVertexArray(lineVao_);
  // Attributes the ribbon lacks read these constants.
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  // These constants are context state, not part of the vertex array, so each draw sets them
  // instead of trusting what an earlier one left.
  glVertexAttrib2f(2, 0.0f, 0.0f);
  glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  // New storage for each line lets the driver finish earlier draws from the old data without
  // making this upload wait.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ribbon.positions.size() * sizeof(glm::vec3)),
               ribbon.positions.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ribbon.indices.size() * sizeof(uint32_t)),
               ribbon.indices.data(), GL_STREAM_DRAW);
  // The ribbon faces the camera, but which way it winds depends on the direction of the strip.
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, GLsizei(ribbon.indices.size()), GL_UNSIGNED_INT, nullptr);
  // Back to the state from DoBeginCamera, which the next mesh counts on.
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Draws quads that already face the camera in world space. The uniform colour is white, so each
// vertex colour shows as it is.
void GlRenderer::DoDrawParticles(const MeshData& quads, ParticleBlend blend) {
  UseUnlitWorldSpace(glm::vec4(1.0f));
  glBindVertexArray(particleVao_);
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  glVertexAttrib2f(2, 0.0f, 0.0f);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.positions.size() * sizeof(glm::vec3)),
               quads.positions.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, particleColorVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.colors.size() * sizeof(glm::vec4)), quads.colors.data(),
               GL_STREAM_DRAW);
  // Goes into particleEbo_, which the vertex array bound above remembers.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.indices.size() * sizeof(uint32_t)),
               quads.indices.data(), GL_STREAM_DRAW);
  // Seen through the scene's depth but leaving it alone, so particles do not cut each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Additive light adds to the colour and leaves the target's alpha alone: red 0.8 at alpha 0.5
  // over 0.3 gives 0.4 + 0.3 = 0.7. The sum does not depend on the order of the quads.
  if (blend == ParticleBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  glDrawElements(GL_TRIANGLES, GLsizei(quads.indices.size()), GL_UNSIGNED_INT, nullptr);
  // Restored for both blend modes, matching DoBeginCamera, so the draws after this one blend
  // normally.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  // Forgetting this would also spoil later depth clears, which obey the same mask.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Starts filling the shadow map from the light's view. DoDrawShadowCaster follows for each mesh,
// then DoEndShadowPass. The whole map is cleared to the farthest depth, so places without a caster
// stay lit.
void GlRenderer::DoBeginShadowPass(const glm::mat4& lightViewProj) {
  // Nothing may sample the map while it is drawn.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  // The clear has to reach the full map, not a rectangle left over from a camera.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces cast (thin walls, open meshes); the offset keeps surfaces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first number scales with the surface's slope towards the light, the second is a constant
  // step in depth units. Larger values push shadows away from the objects that cast them.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadow_.name);
  // Set once for the pass. The casters send just their model matrix and count on this program
  // staying in use.
  glUniformMatrix4fv(shadow_.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

// Valid only within the shadow pass, whose program and framebuffer it uses as it finds them.
// Materials play no part, so a see-through mesh casts a full shadow.
void GlRenderer::DoDrawShadowCaster(uint32_t meshId, const glm::mat4& model) {
  auto it = meshes_.find(meshId);
  if (it == meshes_.end()) return;
  glUniformMatrix4fv(shadow_.model, 1, GL_FALSE, glm::value_ptr(model));
  glBindVertexArray(it->second.vao);
  glDrawElements(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

// Undoes the offset and the culling change, and releases the map so that it can be sampled. The
// viewport keeps the map's size until the next pass sets its own.
void GlRenderer::DoEndShadowPass() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DoEndCamera() {
  // The scissor is the camera's alone; later passes over the whole window must not be cut by it.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the source target into rect of the destination, blurred by distance. The source must have
// been made with the depthTexture option, as the shader works out distances from it. An unknown
// source draws nothing, and an unknown destination means the window.
void GlRenderer::DoDrawDepthOfField(uint32_t sourceId, uint32_t destinationId, glm::ivec4 rect,
                                    const DepthOfFieldParams& params) {
  auto from = targets_.find(sourceId);
  if (from == targets_.end()) return;
  GLuint fbo = 0;
  if (auto it = targets_.find(destinationId); it != targets_.end()) fbo = it->second.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glDisable(GL_SCISSOR_TEST);
  // With the depth test off nothing is written to depth either, so the destination keeps its own.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The result replaces what lies beneath it, with no mixing.
  glDisable(GL_BLEND);
  glUseProgram(dof_.name);
  // The same clip distances that the source was drawn with are needed here, or the stored depths
  // turn into wrong distances.
  glUniform2f(dof_.clip, params.nearClip, params.farClip);
  // The radius is given for a 720-pixel-high picture and scales with the source.
  const RenderTargetInfo* info = FindRenderTarget(RenderTarget{sourceId});
  // For a source 1080 pixels high the scale is 1.5, so a radius of 8 becomes 12 and the blur
  // covers the same share of the picture.
  float scale = info ? float(info->height) / 720.0f : 1.0f;
  glUniform4f(dof_.focus, params.focusDistance, params.blurStart, params.blurRange, params.maxRadius * scale);
  // The size of one pixel in uv, which turns the shader's pixel offsets into texture coordinates.
  glUniform2f(dof_.texel, info ? 1.0f / float(info->width) : 0.0f, info ? 1.0f / float(info->height) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, from->second.depthTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureName(from->second.textureId));
  glBindVertexArray(emptyVao_);
  // Three vertices without any buffer; the shader places them from their index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  // Unbound so that the source's depth is not still attached to a sampler when a camera draws into
  // that target again.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  // Blending alone is switched back on; depth testing and culling wait for the next DoBeginCamera.
  glEnable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the 2D batch over the finished window. Runs are drawn strictly in order, each with one
// texture, clip and material, so later quads cover earlier ones.
void GlRenderer::DoEndFrame(const Batch2D& batch, std::span<const Batch2D::Run> runs) {
  glm::ivec2 size = window_.drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Leaves after the state is set, so a frame without 2D still ends with the window bound and the
  // scissor off.
  if (runs.empty()) return;

  // One unit is one pixel, with the origin at the bottom-left and y up, which is also how
  // glScissor counts.
  glm::mat4 proj = glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f);
  // The order matters: ui_ comes last and so stays in use, as current assumes below.
  for (const Program* p : {&uiNoise_, &ui_}) {
    glUseProgram(p->name);
    glUniformMatrix4fv(p->proj, 1, GL_FALSE, glm::value_ptr(proj));
  }
  const Program* current = &ui_;
  // Bound before the uploads, so that the index data goes into uiEbo_.
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices().size() * sizeof(Vertex2D)),
               batch.vertices().data(), GL_STREAM_DRAW);
  if (batch.quadCount() > uiIndexQuads_) {
    // The index pattern never changes, so the buffer only grows.
    uiIndexQuads_ = std::max(batch.quadCount(), uiIndexQuads_ * 2);
    std::vector<uint32_t> indices = Batch2D::Indices(uiIndexQuads_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  for (const auto& run : runs) {
    // Set for every run, since a clip from the one before would otherwise still apply.
    if (run.clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(run.clip->x, run.clip->y, run.clip->width, run.clip->height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const UiMaterial* material = run.material;
    // A run without a material, or with any other kind, uses the plain program.
    const Program* wanted =
        material && material->shader().kind() == UiShader::Kind::ChannelNoise ? &uiNoise_ : &ui_;
    if (wanted != current) {
      current = wanted;
      glUseProgram(current->name);
    }
    // Sent for each run even if the program stays the same, because two runs may share it with
    // different materials.
    if (material)
      for (const Extra& e : current->extras) {
        if (e.type == GL_FLOAT)
          glUniform1f(e.location, material->GetFloat(e.name));
        else
          glUniform1i(e.location, material->GetInt(e.name));
      }
    BindTexture(run.texture.id);
    // The offset is in bytes: a run starting at quad 10 skips 10 * 6 = 60 indices, which is 240
    // bytes.
    glDrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(run.firstQuad) * 6 * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Reads the window's picture into rgba, top row first. It has to run after drawing and before the
// buffers are swapped, since the back buffer's content is undefined after a swap.
bool GlRenderer::DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2 size) {
  // Old errors are discarded first, so the result below reflects this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  rgba.resize(size_t(size.x) * size_t(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  FlipRows(rgba, size.x, size.y, 4);
  // The screen is opaque whatever alpha the clear colour or the quads left behind.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // On failure rgba has already been resized and written to, so the caller must not use it when
  // false comes back.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    LogError("renderer: GL error " + std::to_string(e) + " reading the screen");
    return false;
  }
  return true;
}

}  // namespace

// Builds a renderer that is ready to draw, or logs the reason and returns null. The GL context
// must already be current. When Init fails, leaving the function destroys the object, and its
// destructor frees whatever had been made.
std::unique_ptr<Renderer> CreateGlRenderer(Window& window) {
  auto renderer = std::make_unique<GlRenderer>(window);
  std::string error;
  if (!renderer->Init(error)) {
    LogError("renderer: cannot start OpenGL drawing: " + error);
    return nullptr;
  }
  return renderer;
}

}  // namespace engine
