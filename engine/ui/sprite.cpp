/*
 * Makes textures and sprites, and translates references to them to and from JSON. Reading tries a
 * content path first, then a run-time key, then an ordinary reference; a texture found for a
 * sprite field becomes its whole-picture sprite. Writing goes the other way, preferring the path
 * over the key. Assets made by the Create functions are held in a registry belonging to the
 * current world, which maps keys to objects and objects back to keys.
 */
#include "engine/ui/sprite.h"

#include <atomic>
#include <map>
#include <span>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Atomic, so textures constructed on different threads still get different ids.
std::atomic<uint64_t> g_nextTextureId{1};

// Pictures and sprites made at run time belong to the world, like the assets it loaded.
struct RuntimeAssets {
  std::map<uint64_t, std::unique_ptr<Entity>> owned;
  // The reverse of `owned`; Adopt fills both together, and a lookup either way relies on them
  // agreeing.
  std::unordered_map<const Entity*, uint64_t> keys;
  // Raised before use, so the first key is 1 and 0 is free to mean "not a run-time asset".
  uint64_t next = 0;

  Entity* Adopt(std::unique_ptr<Entity> e) {
    // Taken before the move below, which leaves `e` empty.
    Entity* raw = e.get();
    uint64_t key = ++next;
    keys[raw] = key;
    owned[key] = std::move(e);
    return raw;
  }
};

RuntimeAssets& Runtime() { return World::current().Static<RuntimeAssets>(); }

// The asset a path names, of any type; a bad path fails with the field named.
Entity* AssetAt(Archive& a, const Json& j, std::string_view f, bool& isPath) {
  // Tells the caller whether the JSON had this form at all; only when it stays false are the other
  // forms tried.
  isPath = false;
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("asset")) {
    // A strict archive refuses extra keys beside "asset".
    if (a.strict() && j.size() != 1) a.Fail(f, "a picture is named by {\"asset\": path} alone");
    if (!j["asset"].is_string()) a.Fail(f, "\"asset\" must be a content path");
    path = j["asset"].get<std::string>();
  } else {
    return nullptr;
  }
  isPath = true;
  RefContext fallback;
  RefContext* ctx = a.context() ? a.context() : &fallback;
  try {
    return ctx->Asset(path, nullptr);
  } catch (const ContentError& e) {
    a.Fail(f, e.what());
  }
}

Entity* RuntimeAt(Archive& a, const Json& j, std::string_view f, bool& isRuntime) {
  isRuntime = j.is_object() && j.contains("runtime");
  if (!isRuntime) return nullptr;
  // Negative and fractional numbers are refused here, before the conversion to uint64_t.
  if (!j["runtime"].is_number_unsigned()) a.Fail(f, "\"runtime\" must be a run-time asset number");
  Entity* e = detail::FindRuntimeAsset(j["runtime"].get<uint64_t>());
  if (!e) a.Fail(f, "no run-time asset " + std::to_string(j["runtime"].get<uint64_t>()) + " in this world");
  return e;
}

// The path comes first, then the run-time key; an object with neither is written as null.
Json WriteAsset(Archive& a, const Entity* e) {
  if (!e) return nullptr;
  if (auto* asset = Cast<Asset>(e); asset && !asset->path().empty()) return Json{{"asset", asset->path()}};
  if (uint64_t key = detail::RuntimeAssetKey(e)) return Json{{"runtime", key}};
  (void)a;
  return nullptr;
}

}  // namespace

namespace detail {
Entity* FindRuntimeAsset(uint64_t key) {
  auto& r = Runtime();
  auto it = r.owned.find(key);
  return it == r.owned.end() ? nullptr : it->second.get();
}
uint64_t RuntimeAssetKey(const Entity* e) {
  // Checked before Runtime(), which needs a current world to look in.
  if (!e || !World::exists()) return 0;
  auto& r = Runtime();
  auto it = r.keys.find(e);
  return it == r.keys.end() ? 0 : it->second;
}
}  // namespace detail

// Texture2D.

Texture2D::Texture2D() : id_(g_nextTextureId++) {}
Texture2D::~Texture2D() = default;

// Goes back to CPU pixels: the renderer's texture is dropped, and the new version makes UiRenderer
// upload again.
void Texture2D::SetImage(Image image) {
  image_ = std::move(image);
  // Read from image_, since the parameter has already been moved from.
  width_ = image_.width;
  height_ = image_.height;
  rendererTexture_ = {};
  ++version_;
}

// The size now comes from the caller, not from image_, whose pixels are left as they were.
void Texture2D::SetRendererTexture(Texture texture, int width, int height) {
  rendererTexture_ = texture;
  width_ = width;
  height_ = height;
  ++version_;
}

// Made on first use and kept by the texture, so repeated calls return the same sprite. Its rect
// stays empty and so follows the texture's size when the image changes; the name is copied again
// on each call.
Sprite* Texture2D::wholeSprite() {
  if (!whole_) {
    whole_ = std::make_unique<Sprite>();
    whole_->texture = Ref<Texture2D>(this);
    // Lets the sprite codec write the texture in place of this sprite, which is not in the
    // run-time registry.
    whole_->wholeOf_ = this;
  }
  whole_->name = name;
  return whole_.get();
}

Texture2D* Texture2D::Create(Image image, std::string name) {
  auto t = std::make_unique<Texture2D>();
  t->SetImage(std::move(image));
  t->name = std::move(name);
  return static_cast<Texture2D*>(Runtime().Adopt(std::move(t)));
}

void Texture2D::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("filterMode", filterMode);
}

// Sprite.

glm::vec4 Sprite::pixelRect() const {
  // Both sides must be positive: (0, 0, 64, 0) counts as empty, and on a 128 by 32 texture gives
  // (0, 0, 128, 32).
  if (rect.z > 0.0f && rect.w > 0.0f) return rect;
  Texture2D* t = texture.get();
  return t ? glm::vec4(0.0f, 0.0f, float(t->width()), float(t->height())) : glm::vec4(0.0f);
}

Sprite* Sprite::Create(Texture2D* texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  s->texture = Ref<Texture2D>(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  if (texture) s->name = texture->name;
  return static_cast<Sprite*>(Runtime().Adopt(std::move(s)));
}

void Sprite::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("texture", texture);
  a("rect", rect);
  a("pivot", pivot);
  a("border", border);
  a("pixelsPerUnit", pixelsPerUnit);
}

// Loading.

void AddUiLoaders(Assets& assets) {
  assets.RegisterLoader(
      ".png", [](const std::string& file, ContentSource& source) -> std::unique_ptr<Entity> {
        std::optional<std::string> bytes = source.Read(file);
        if (!bytes) return nullptr;
        // Only a view into `bytes`, which has to stay alive until decoding is done.
        auto data = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        std::optional<Image> image = DecodePng(data, file);
        if (!image) return nullptr;
        auto t = std::make_unique<Texture2D>();
        t->SetImage(std::move(*image));
        return t;
      });
}

// Codecs.

void Codec<Ref<Sprite>>::Read(Archive& a, const Json& j, Ref<Sprite>& v, std::string_view f) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  bool named = false;
  Entity* e = AssetAt(a, j, f, named);
  if (!named) e = RuntimeAt(a, j, f, named);
  if (!named) e = detail::ReadRef(a, j, TypeOf<Sprite>(), f);
  // A picture is swapped for its own sprite before the type check, so naming a picture in a sprite
  // field is valid.
  if (auto* t = Cast<Texture2D>(e)) e = t->wholeSprite();
  if (e && !Cast<Sprite>(e)) a.Fail(f, "is a " + e->Type().name + ", not a sprite or a picture");
  v = Ref<Sprite>(Cast<Sprite>(e));
}

Json Codec<Ref<Sprite>>::Write(Archive& a, const Ref<Sprite>& v) {
  Sprite* s = v.get();
  // Written as the picture's path or key; Read then leads back to the same whole-picture sprite.
  if (s && s->wholeOf()) return WriteAsset(a, s->wholeOf());
  return WriteAsset(a, s);
}

void Codec<Ref<Texture2D>>::Read(Archive& a, const Json& j, Ref<Texture2D>& v, std::string_view f) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  bool named = false;
  Entity* e = AssetAt(a, j, f, named);
  if (!named) e = RuntimeAt(a, j, f, named);
  if (!named) e = detail::ReadRef(a, j, TypeOf<Texture2D>(), f);
  // Nothing is converted in this direction: a sprite named in a texture field fails.
  if (e && !Cast<Texture2D>(e)) a.Fail(f, "is a " + e->Type().name + ", not a picture");
  v = Ref<Texture2D>(Cast<Texture2D>(e));
}

Json Codec<Ref<Texture2D>>::Write(Archive& a, const Ref<Texture2D>& v) { return WriteAsset(a, v.get()); }

}  // namespace engine
