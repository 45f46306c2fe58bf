/*
 * The backend-independent half of the renderer: it validates calls, keeps the tables of textures,
 * targets and meshes, counts statistics, and passes accepted work to the Do functions. Three flags
 * enforce the order: BeginFrame, then shadow and camera passes that may not overlap, then
 * EndFrame. Meshes, lines and particles need an open camera, while 2D quads need only a frame and
 * gather in a batch until EndFrame. A call out of order is refused through Reject with a warning.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/render/line.h"

namespace engine {
namespace {

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The largest side drivers commonly take; refusing bigger ones early keeps byte counts far from overflow.
constexpr int kMaxSide = 16384;

}  // namespace

// Always returns false, so functions that return bool can refuse with `return Reject(...)`; those
// that return a handle call it and then return an empty one.
bool Renderer::Reject(const std::string& message) {
  ++stats_.rejected;
  LogWarning("renderer: " + message);
  return false;
}

// ---- textures ----

Texture Renderer::CreateTexture(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                                const TextureOptions& options) {
  TextureInfo info{width, height, format, options, {}};
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Reject("cannot make a texture of " + Size(width, height));
    return {};
  }
  // Widened before multiplying, so the product is not computed in int. Rows must be packed without
  // padding: 3x2 in RGBA8 takes exactly 24 bytes.
  size_t want = size_t(width) * size_t(height) * size_t(info.channels());
  if (pixels.size() != want) {
    Reject("a " + Size(width, height) + " texture needs " + std::to_string(want) + " bytes, got " +
           std::to_string(pixels.size()));
    return {};
  }
  uint32_t id = NextId();
  // The table entry is added only once the backend has succeeded, so a failed create leaves
  // nothing to look up; its id is simply not handed out.
  if (!DoCreateTexture(id, info, pixels)) {
    Reject("the backend could not make a " + Size(width, height) + " texture");
    return {};
  }
  textures_.emplace(id, info);
  return Texture{id};
}

Texture Renderer::CreateTexture(const Image& image, const TextureOptions& options) {
  if (!image.valid()) {
    Reject("cannot make a texture from an image of " + Size(image.width, image.height) + " with " +
           std::to_string(image.channels) + " channels and " + std::to_string(image.pixels.size()) +
           " bytes");
    return {};
  }
  return CreateTexture(image.width, image.height,
                       image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA8, image.pixels, options);
}

Texture Renderer::LoadTexture(const std::string& pngPath, const TextureOptions& options) {
  auto image = ReadPng(pngPath);
  // An unreadable file gives an empty handle and is not counted as rejected here.
  if (!image) return {};
  return CreateTexture(*image, options);
}

bool Renderer::UpdateTexture(Texture texture, std::span<const uint8_t> pixels) {
  const TextureInfo* info = FindTexture(texture);
  if (!info) return Reject("update of a texture that does not exist");
  return UpdateTexture(texture, 0, 0, info->width, info->height, pixels);
}

bool Renderer::UpdateTexture(Texture texture, int x, int y, int width, int height,
                             std::span<const uint8_t> pixels) {
  const TextureInfo* info = FindTexture(texture);
  if (!info) return Reject("update of a texture that does not exist");
  // Subtracts instead of adding x and width, which could overflow for a huge x. In a texture 64
  // wide, an update 16 wide may start at 48 at the latest.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x > info->width - width || y > info->height - height)
    return Reject("the rectangle " + Size(width, height) + " at " + std::to_string(x) + "," +
                  std::to_string(y) + " is not inside the " + Size(info->width, info->height) + " texture");
  size_t want = size_t(width) * size_t(height) * size_t(info->channels());
  if (pixels.size() != want)
    return Reject("an update of " + Size(width, height) + " needs " + std::to_string(want) + " bytes, got " +
                  std::to_string(pixels.size()));
  DoUpdateTexture(texture.id, *info, x, y, width, height, pixels);
  return true;
}

bool Renderer::SetTextureOptions(Texture texture, const TextureOptions& options) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) return Reject("options for a texture that does not exist");
  it->second.options = options;
  // A target and its colour texture each hold a copy of the filter, so a change made through the
  // texture is written to both.
  if (auto target = targets_.find(it->second.target.id); target != targets_.end())
    target->second.options.filter = options.filter;
  DoSetTextureOptions(texture.id, it->second);
  return true;
}

void Renderer::DestroyTexture(Texture texture) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) return;  // destroying nothing twice is harmless
  // Only the colour texture of a render target has `target` set. Destroying it alone would leave
  // the target with a handle to nothing.
  if (it->second.target) {
    Reject("a render target's texture goes with its target");
    return;
  }
  DoDestroyTexture(texture.id);
  textures_.erase(it);
}

const TextureInfo* Renderer::FindTexture(Texture texture) const {
  auto it = textures_.find(texture.id);
  return it != textures_.end() ? &it->second : nullptr;
}

// ---- render targets ----

RenderTarget Renderer::CreateRenderTarget(int width, int height, const RenderTargetOptions& options) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Reject("cannot make a render target of " + Size(width, height));
    return {};
  }
  // Both ids are taken up front because the two records refer to each other: the target names its
  // texture, and the texture names its target.
  uint32_t id = NextId(), textureId = NextId();
  RenderTargetInfo info{width, height, options, Texture{textureId}};
  // A depth texture implies a depth buffer. This is set before the backend call, so the backend
  // and the stored record agree.
  if (info.options.depthTexture) info.options.depth = true;
  if (!DoCreateTarget(id, textureId, info)) {
    Reject("the backend could not make a " + Size(width, height) + " render target");
    return {};
  }
  targets_.emplace(id, info);
  // The colour picture is listed like any other texture, which lets materials and quads sample it
  // through the same lookups.
  textures_.emplace(
      textureId,
      TextureInfo{
          width, height, TextureFormat::RGBA8, {options.filter, TextureWrap::Clamp}, RenderTarget{id}});
  return RenderTarget{id};
}

const RenderTargetInfo* Renderer::FindRenderTarget(RenderTarget target) const {
  auto it = targets_.find(target.id);
  return it != targets_.end() ? &it->second : nullptr;
}

Texture Renderer::TargetTexture(RenderTarget target) const {
  const RenderTargetInfo* info = FindRenderTarget(target);
  return info ? info->texture : Texture{};
}

bool Renderer::ReadTarget(RenderTarget target, std::vector<uint8_t>& rgba) {
  const RenderTargetInfo* info = FindRenderTarget(target);
  if (!info) return Reject("read of a render target that does not exist");
  if (inCamera_ && camera_.target == target)
    return Reject("read of a render target while a camera draws into it");
  return DoReadTarget(target.id, *info, rgba);
}

void Renderer::DestroyRenderTarget(RenderTarget target) {
  auto it = targets_.find(target.id);
  if (it == targets_.end()) return;
  // An open camera pass on this target is closed first, while the backend still has the target.
  if (inCamera_ && camera_.target == target) EndCamera();
  DoDestroyTarget(target.id);
  // The texture's id is read from the target's entry, so this must come before that entry is
  // erased.
  textures_.erase(it->second.texture.id);
  targets_.erase(it);
}

// ---- meshes ----

Mesh Renderer::CreateMesh(const MeshData& data) {
  // Check returns an empty string for usable data, and nothing reaches the backend otherwise.
  if (std::string problem = data.Check(); !problem.empty()) {
    Reject("cannot make a mesh: " + problem);
    return {};
  }
  uint32_t id = NextId();
  if (!DoUploadMesh(id, data)) {
    Reject("the backend could not make a mesh of " + std::to_string(data.vertexCount()) + " vertices");
    return {};
  }
  // Only the triangle count is kept here, for the statistics and triangleCount; the geometry
  // itself goes to the backend.
  meshes_.emplace(id, int(data.triangleCount()));
  return Mesh{id};
}

bool Renderer::UpdateMesh(Mesh mesh, const MeshData& data) {
  auto it = meshes_.find(mesh.id);
  if (it == meshes_.end()) return Reject("update of a mesh that does not exist");
  if (std::string problem = data.Check(); !problem.empty()) return Reject("cannot update a mesh: " + problem);
  if (!DoUploadMesh(mesh.id, data)) return Reject("the backend could not update a mesh");
  // Changed only after the upload succeeded, so a refused update leaves the old count in place.
  it->second = int(data.triangleCount());
  return true;
}

void Renderer::DestroyMesh(Mesh mesh) {
  auto it = meshes_.find(mesh.id);
  if (it == meshes_.end()) return;
  DoDestroyMesh(mesh.id);
  meshes_.erase(it);
}

int Renderer::triangleCount(Mesh mesh) const {
  auto it = meshes_.find(mesh.id);
  return it != meshes_.end() ? it->second : 0;
}

void Renderer::SetQualityLevel(int level) {
  quality_ = level;
  DoSetQuality(level);
}

// ---- the frame ----

void Renderer::BeginFrame(const glm::vec4& clearColor) {
  if (inFrame_) {
    // Drop the unfinished frame rather than draw half of it over this one.
    Reject("BeginFrame before the previous frame ended");
    // The backend passes left open are closed directly; the flags are reset below in any case.
    if (inCamera_) DoEndCamera();
    if (inShadow_) DoEndShadowPass();
  }
  stats_ = RenderStats{};
  // EndFrame clears the batch too, but an abandoned frame never got there, and its quads would
  // otherwise show up in this one.
  batch_.Clear();
  inFrame_ = true;
  inCamera_ = false;
  inShadow_ = false;
  // Holds until a shadow pass of this frame ends, so a frame without one does not count the
  // previous frame's shadows as ready.
  shadowReady_ = false;
  DoBeginFrame(clearColor);
}

bool Renderer::BeginShadowPass(const glm::mat4& lightViewProj) {
  if (!inFrame_) return Reject("BeginShadowPass outside a frame");
  if (inCamera_ || inShadow_) return Reject("BeginShadowPass inside another pass");
  inShadow_ = true;
  // A second shadow pass in a frame withdraws the first one's result until EndShadowPass marks the
  // new one ready.
  shadowReady_ = false;
  shadowMatrix_ = lightViewProj;
  DoBeginShadowPass(lightViewProj);
  return true;
}

void Renderer::DrawShadowCaster(Mesh mesh, const glm::mat4& model) {
  if (!inShadow_) {
    Reject("DrawShadowCaster outside a shadow pass");
    return;
  }
  auto it = meshes_.find(mesh.id);
  // Looked up before counting, so shadowCasters covers only casters handed to the backend.
  if (it == meshes_.end()) {
    Reject("DrawShadowCaster of a mesh that does not exist");
    return;
  }
  ++stats_.shadowCasters;
  DoDrawShadowCaster(mesh.id, model);
}

void Renderer::EndShadowPass() {
  if (!inShadow_) {
    Reject("EndShadowPass without a shadow pass");
    return;
  }
  inShadow_ = false;
  shadowReady_ = true;
  DoEndShadowPass();
}

bool Renderer::BeginCamera(const CameraParams& camera) {
  if (!inFrame_) return Reject("BeginCamera outside a frame");
  if (inShadow_) return Reject("BeginCamera inside a shadow pass");
  if (inCamera_) return Reject("BeginCamera before the previous camera ended");
  // `size` is the whole surface, the screen or the target, and `rect` below is the camera's part
  // of it; the backend gets both.
  glm::ivec2 size = screenSize();
  if (camera.target) {
    const RenderTargetInfo* info = FindRenderTarget(camera.target);
    if (!info) return Reject("a camera draws into a render target that does not exist");
    size = {info->width, info->height};
  }
  glm::ivec4 rect = camera.PixelRect(size);
  // No pass is open after this, so a caller that gets false must skip its draws and EndCamera,
  // which would each be rejected.
  if (rect.z <= 0 || rect.w <= 0) return false;  // an empty viewport shows nothing; not a fault
  // The copy serves the rest of the pass: lines and particles are built from it, and the target
  // checks compare against it.
  camera_ = camera;
  inCamera_ = true;
  ++stats_.cameras;
  DoBeginCamera(camera, camera.target.id, rect, size);
  return true;
}

bool Renderer::DrawDepthOfField(RenderTarget source, RenderTarget destination, glm::ivec4 rect,
                                const DepthOfFieldParams& params) {
  if (!inFrame_) return Reject("DrawDepthOfField outside a frame");
  if (inCamera_ || inShadow_) return Reject("DrawDepthOfField inside a camera or shadow pass");
  const RenderTargetInfo* from = FindRenderTarget(source);
  // The source must have been created with depthTexture set; a plain depth buffer is not enough.
  if (!from || !from->options.depthTexture)
    return Reject("depth of field from a target without a depth texture");
  if (source == destination) return Reject("depth of field into its own source");
  // An empty destination handle is allowed and passed on; only a non-empty one has to exist.
  if (destination && !FindRenderTarget(destination))
    return Reject("depth of field into a target that does not exist");
  if (rect.z <= 0 || rect.w <= 0) return false;
  ++stats_.postPasses;
  DoDrawDepthOfField(source.id, destination.id, rect, params);
  return true;
}

void Renderer::DrawMesh(Mesh mesh, const glm::mat4& model, const Material& material,
                        std::span<const LocalLight> lights) {
  if (!inCamera_) {
    Reject("DrawMesh outside a camera pass");
    return;
  }
  auto it = meshes_.find(mesh.id);
  if (it == meshes_.end()) {
    Reject("DrawMesh of a mesh that does not exist");
    return;
  }
  // A mesh whose texture is gone is still drawn, with texture id 0, whereas DrawQuad refuses a
  // missing texture.
  uint32_t textureId = material.textured() && FindTexture(material.texture) ? material.texture.id : 0;
  // Reading a picture while drawing into it is a feedback loop with undefined results in graphics
  // APIs, so the draw is dropped.
  if (textureId != 0 && camera_.target && TargetTexture(camera_.target).id == textureId) {
    Reject("DrawMesh samples the render target the camera draws into");
    return;
  }
  ++stats_.meshDraws;
  stats_.triangles += it->second;
  // Lights past the limit are cut from the end, so the caller should put the ones that matter most
  // first.
  if (lights.size() > size_t(kMaxLocalLights)) lights = lights.first(size_t(kMaxLocalLights));
  DoDrawMesh(mesh.id, model, material, textureId, lights);
}

void Renderer::DrawLineStrip(std::span<const glm::vec3> points, float width, const glm::vec4& color) {
  if (!inCamera_) {
    Reject("DrawLineStrip outside a camera pass");
    return;
  }
  // The negated test drops a NaN width as well.
  if (points.size() < 2 || !(width > 0.0f)) return;  // nothing to see
  // The ribbon is built from the current camera on each call, so the same points drawn in another
  // camera need another call.
  MeshData ribbon = BuildLineRibbon(points, width, camera_);
  ++stats_.lineStrips;
  stats_.triangles += int(ribbon.triangleCount());
  DoDrawLine(ribbon, color);
}

void Renderer::DrawParticles(std::span<const ParticleQuad> quads, ParticleBlend blend) {
  if (!inCamera_) {
    Reject("DrawParticles outside a camera pass");
    return;
  }
  if (quads.empty()) return;
  // Turned to the camera's own axes, not toward its position: neighbours stay parallel.
  glm::mat4 view = camera_.ViewMatrix();
  // The rows of a view matrix's rotation are the camera's axes in world space. glm indexes by
  // column first, so stepping the first index while the second stays put reads along a row.
  glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  MeshData m;
  m.positions.reserve(quads.size() * 4);
  m.colors.reserve(quads.size() * 4);
  m.indices.reserve(quads.size() * 6);
  for (const ParticleQuad& q : quads) {
    // Particles shrunk to nothing add no geometry, so the reserved room is an upper bound and the
    // counts below use what was really added.
    if (!(q.size > 0.0f)) continue;
    // Half the side each way: a size of 2 reaches 1 unit from the middle along both axes.
    glm::vec3 r = right * (q.size * 0.5f), u = up * (q.size * 0.5f);
    auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(),
                       {q.position - r - u, q.position + r - u, q.position + r + u, q.position - r + u});
    m.colors.insert(m.colors.end(), {q.color, q.color, q.color, q.color});
    // Two triangles share the diagonal from the first corner to the third. The second square
    // starts at base 4 and uses 4 5 6 and 4 6 7.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (m.indices.empty()) return;
  stats_.particles += int(m.positions.size() / 4);
  stats_.triangles += int(m.triangleCount());
  DoDrawParticles(m, blend);
}

void Renderer::EndCamera() {
  if (!inCamera_) {
    Reject("EndCamera without a camera pass");
    return;
  }
  inCamera_ = false;
  DoEndCamera();
}

void Renderer::DrawQuad(const Quad2D& quad) {
  if (!inFrame_) {
    Reject("DrawQuad outside a frame");
    return;
  }
  if (quad.texture && !FindTexture(quad.texture)) {
    Reject("DrawQuad with a texture that does not exist");
    return;
  }
  // The batch may take in a quad without growing, so the count is compared and only a quad that
  // was added reaches the statistics.
  size_t before = batch_.quadCount();
  batch_.Add(quad);
  if (batch_.quadCount() > before) ++stats_.quads;
}

void Renderer::DrawSprite(const Quad2D& quad, int sortingOrder) {
  // DrawQuad returns nothing, so an unchanged count is how a refused or unadded quad is noticed.
  // An accepted sprite is in the batch and also goes to DoDrawSprite with its sorting order.
  const int before = stats_.quads;
  DrawQuad(quad);
  if (stats_.quads == before) return;
  ++stats_.sprites;
  DoDrawSprite(quad, sortingOrder);
}

void Renderer::EndFrame() {
  if (!inFrame_) {
    Reject("EndFrame without a frame");
    return;
  }
  // A pass left open is reported and then closed, so the backend sees each pass end before the
  // frame does.
  if (inCamera_) {
    Reject("EndFrame while a camera pass is open");
    EndCamera();
  }
  if (inShadow_) {
    Reject("EndFrame while a shadow pass is open");
    EndShadowPass();
  }
  // A texture destroyed after its quads were queued takes those quads with it.
  std::vector<Batch2D::Run> runs;
  // The batch itself stays whole; only the list of runs is filtered, and the backend receives
  // both. Runs without a texture are kept.
  for (const auto& run : batch_.runs()) {
    if (run.texture && !FindTexture(run.texture)) {
      Reject("a queued quad's texture was destroyed before the frame ended");
      continue;
    }
    runs.push_back(run);
  }
  // Counted after the filter, so runs dropped for a missing texture are left out.
  stats_.batches = int(runs.size());
  DoEndFrame(batch_, runs);
  // Cleared only now, because DoEndFrame reads the batch.
  batch_.Clear();
  inFrame_ = false;
  ++frames_;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) {
  // Within a frame the 2D quads are still waiting in the batch, so the picture is not complete
  // until EndFrame.
  if (inFrame_) return Reject("ReadPixels during a frame");
  size = screenSize();
  if (size.x <= 0 || size.y <= 0) return Reject("ReadPixels of an empty screen");
  return DoReadPixels(rgba, size);
}

bool WriteScreenshot(Renderer& renderer, const std::string& path) {
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  // ReadPixels fills in both the bytes and the size, and WritePng may use them only when it
  // succeeded.
  if (!renderer.ReadPixels(rgba, size)) {
    LogError("cannot write the screenshot " + path + ": the screen could not be read");
    return false;
  }
  return WritePng(path, size.x, size.y, rgba);
}

}  // namespace engine
