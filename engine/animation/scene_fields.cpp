/*
 * Holds the table of component fields that keyframe tracks can move, and the code to bind and
 * sample such tracks. BindSceneField checks a track once and resolves its target;
 * SceneFieldBinding::Apply then samples the keys and calls the table's setter. Sampling and
 * setters repeat none of the checks on keys and types, so a binding must come from a successful
 * BindSceneField.
 */
#include "engine/animation/scene_fields.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/render/scene_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// The table stores this function rather than its result, so the type is looked up when a track is
// bound, not while the table is initialized.
template <class T>
const TypeInfo* TypeFn() {
  return &TypeOf<T>();
}

glm::vec3 Vec3(const float* v) { return {v[0], v[1], v[2]}; }
glm::vec4 Vec4(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// Each row gives component, field, numbers per key, component type, setter and, optionally,
// whether values are stepped. A null type means the setter works on the object itself and gets a
// null component. The other setters cast without checking, relying on the type matched at binding.
const SceneField kFields[] = {
    {"Transform", "localPosition", 3, nullptr,
     [](Object& o, Component*, const float* v) { o.transform().localPosition = Vec3(v); }},
    {"Transform", "localEulerAngles", 3, nullptr,
     [](Object& o, Component*, const float* v) { o.transform().SetLocalEulerAngles(Vec3(v)); }},
    {"Transform", "localScale", 3, nullptr,
     [](Object& o, Component*, const float* v) { o.transform().localScale = Vec3(v); }},
    // Keyed 0 or 1; between keys the flag turns at the half-way value.
    {"Object", "active", 1, nullptr,
     [](Object& o, Component*, const float* v) { o.SetActive(v[0] >= 0.5f); }},
    {"Light", "color", 3, &TypeFn<Light>,
     [](Object&, Component* c, const float* v) { static_cast<Light*>(c)->color = Vec3(v); }},
    // Every part's listed material takes the colour.
    {"MeshRenderer", "color", 4, &TypeFn<MeshRenderer>,
     [](Object&, Component* c, const float* v) {
       for (MeshMaterial& m : static_cast<MeshRenderer*>(c)->materials) m.color = Vec4(v);
     }},
    {"Graphic", "color", 4, &TypeFn<Graphic>,
     [](Object&, Component* c, const float* v) { static_cast<Graphic*>(c)->SetColor(Vec4(v)); }},
    {"CanvasGroup", "alpha", 1, &TypeFn<CanvasGroup>,
     [](Object&, Component* c, const float* v) { static_cast<CanvasGroup*>(c)->alpha = v[0]; }},
    {"RectTransform", "anchoredPosition", 2, &TypeFn<RectTransform>,
     [](Object&, Component* c, const float* v) {
       static_cast<RectTransform*>(c)->SetAnchoredPosition({v[0], v[1]});
     }},
    {"RectTransform", "sizeDelta", 2, &TypeFn<RectTransform>,
     [](Object&, Component* c, const float* v) {
       static_cast<RectTransform*>(c)->SetSizeDelta({v[0], v[1]});
     }},
    // Frame numbers: each key's frame holds until the next.
    {"SpriteRenderer", "frame", 1, &TypeFn<SpriteRenderer>,
     [](Object&, Component* c, const float* v) {
       static_cast<SpriteRenderer*>(c)->frame = int(std::lround(v[0]));
     },
     true},
};

}  // namespace

// Names must match exactly. The result points into the static table, so bindings can keep it.
const SceneField* FindSceneField(std::string_view component, std::string_view field) {
  for (const SceneField& f : kFields)
    if (component == f.component && field == f.field) return &f;
  return nullptr;
}

// Needs at least one key, keys in time order with equally many numbers, and room for that many in
// `out`. Times outside the keys hold the first or last value.
void SampleKeys(const std::vector<AnimKey>& keys, float seconds, float* out, bool stepped) {
  const size_t n = keys.front().value.size();
  // Finds the first key later than `seconds`, so a key exactly at `seconds` already counts as
  // reached.
  auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float s, const AnimKey& k) { return s < k.time; });
  if (next == keys.begin()) {
    std::copy_n(keys.front().value.begin(), n, out);
  } else if (next == keys.end()) {
    std::copy_n(keys.back().value.begin(), n, out);
  } else if (stepped) {
    std::copy_n((next - 1)->value.begin(), n, out);
  } else {
    const AnimKey& a = *(next - 1);
    const AnimKey& z = *next;
    const float span = z.time - a.time;
    // With 10 at 1 s and 20 at 3 s, 1.5 s gives f = 0.25 and the value 12.5.
    const float f = span > 0.0f ? (seconds - a.time) / span : 1.0f;
    for (size_t i = 0; i < n; ++i) out[i] = a.value[i] + (z.value[i] - a.value[i]) * f;
  }
}

void SceneFieldBinding::Apply(float seconds) const {
  Object* o = object.get();
  // Object and component are looked up on every call, since either may have gone after binding;
  // the track then does nothing.
  if (!o) return;
  Component* c = nullptr;
  if (field->type) {
    c = component.get();
    if (!c) return;
  }
  // Four is the largest size in kFields; a wider field needs a larger buffer here.
  float v[4];
  SampleKeys(track->keys, seconds, v, field->stepped);
  field->set(*o, c, v);
}

// Returns false with the reason in `why`. `out` may then be partly filled, so use it only on true.
bool BindSceneField(const AnimTrack& track, Object& target, SceneFieldBinding& out, std::string& why) {
  const SceneField* field = FindSceneField(track.component, track.field);
  const std::string name = track.component + "." + track.field;
  if (!field) {
    why = "cannot animate " + name;
    return false;
  }
  // Every key needs exactly the field's count: one with two numbers for a "localPosition" rejects
  // the whole track.
  if (track.keys.empty() || std::any_of(track.keys.begin(), track.keys.end(), [&](const AnimKey& k) {
        return int(k.value.size()) != field->size;
      })) {
    why = name + " needs keys of " + std::to_string(field->size) + " number(s)";
    return false;
  }
  // Keys sharing a time pass, which allows a sudden jump in value.
  if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                      [](const AnimKey& x, const AnimKey& y) { return x.time < y.time; })) {
    why = name + " has keys out of time order";
    return false;
  }
  out = SceneFieldBinding();
  // Only the address is kept; the track must stay in place as long as the binding is used.
  out.track = &track;
  out.field = field;
  out.object = Ref<Object>(&target);
  if (field->type) {
    const TypeInfo& type = *field->type();
    // The first live component of the type is taken, and IsA lets a row for a base type serve
    // derived ones.
    for (const auto& c : target.components())
      if (c->alive() && c->Type().IsA(type)) {
        out.component = Ref<Component>(c.get());
        break;
      }
    if (!out.component) {
      why = "'" + target.name + "' has no " + track.component;
      return false;
    }
    // The colour setter loops over the materials, so with an empty list the track would silently
    // do nothing.
    if (auto* r = Cast<MeshRenderer>(out.component.get()); r && r->materials.empty()) {
      why = "'" + target.name + "' lists no materials to colour";
      return false;
    }
  }
  return true;
}

}  // namespace engine
