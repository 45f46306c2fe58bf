// Typed blackboard properties of a node graph; a host's entries override the graph's by guid.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <typeinfo>

#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "story/graph/GraphTypes.h"

template <class T = void>
class AbstractBlackboardProperty;

// The untyped base: identity and lookup name. `AbstractBlackboardProperty<>` names it.
template <>
class AbstractBlackboardProperty<void> : public engine::Entity {
  ENGINE_TYPE(AbstractBlackboardProperty, engine::Entity)
 public:
  bool overrideProperty = false;  // a host's entry replaces the graph's value
  std::string guid;
  std::string Name;

  // Takes `guid` and `Name` (not `overrideProperty`); typed kinds also take the value of the same type.
  virtual void Copy(const AbstractBlackboardProperty<>& property) {
    guid = property.guid;
    Name = property.Name;
  }
  virtual const std::type_info& PropertyType() const { return typeid(void); }

  void Reflect(engine::Archive& a) override {
    a("overrideProperty", overrideProperty);
    a("guid", guid);
    a("Name", Name);
  }
};

// A property holding a T.
template <class T>
class AbstractBlackboardProperty : public AbstractBlackboardProperty<void> {
  ENGINE_TYPE(AbstractBlackboardProperty, AbstractBlackboardProperty<void>)
 public:
  T abstractData{};

  void Copy(const AbstractBlackboardProperty<>& property) override {
    AbstractBlackboardProperty<void>::Copy(property);
    if (auto* same = engine::Cast<AbstractBlackboardProperty<T>>(&property)) SetValue(same->Value());
  }
  virtual const T& Value() const { return abstractData; }
  virtual void SetValue(const T& value) {
    abstractData = value;
    OnDataChanged();
  }
  virtual void OnDataChanged() {}
  const std::type_info& PropertyType() const override { return typeid(T); }

  void Reflect(engine::Archive& a) override {
    AbstractBlackboardProperty<void>::Reflect(a);
    a("abstractData", abstractData);
  }
};

#define STORY_BLACKBOARD_KIND(Name, T)                      \
  class Name final : public AbstractBlackboardProperty<T> { \
    ENGINE_TYPE(Name, AbstractBlackboardProperty<T>)        \
  };

STORY_BLACKBOARD_KIND(BoolBlackboardProperty, bool)
STORY_BLACKBOARD_KIND(IntBlackboardProperty, int32_t)
STORY_BLACKBOARD_KIND(FloatBlackboardProperty, float)
STORY_BLACKBOARD_KIND(DoubleBlackboardProperty, double)
STORY_BLACKBOARD_KIND(StringBlackboardProperty, std::string)
STORY_BLACKBOARD_KIND(ColorBlackboardProperty, glm::vec4)
STORY_BLACKBOARD_KIND(RectBlackboardProperty, GraphRect)
STORY_BLACKBOARD_KIND(RectIntBlackboardProperty, GraphRectInt)
STORY_BLACKBOARD_KIND(Vector2BlackboardProperty, glm::vec2)
STORY_BLACKBOARD_KIND(Vector3BlackboardProperty, glm::vec3)
STORY_BLACKBOARD_KIND(Vector4BlackboardProperty, glm::vec4)
STORY_BLACKBOARD_KIND(Vector2IntBlackboardProperty, GraphVector2Int)
STORY_BLACKBOARD_KIND(Vector3IntBlackboardProperty, GraphVector3Int)
// A physics layer mask: one bit per layer.
STORY_BLACKBOARD_KIND(LayerMaskBlackboardProperty, int32_t)
// Scene references. Colliders arrive with the physics layer: until then any component of the object serves.
STORY_BLACKBOARD_KIND(ColliderBlackboardProperty, engine::Ref<engine::Component>)
// A transform is referred to through the object that owns it.
STORY_BLACKBOARD_KIND(TransformBlackboardProperty, engine::Ref<engine::Object>)
STORY_BLACKBOARD_KIND(PropBlackboardProperty, engine::Ref<engine::Object>)
STORY_BLACKBOARD_KIND(MaterialBlackboardProperty, engine::Ref<engine::Asset>)
STORY_BLACKBOARD_KIND(ObjectBlackboardProperty, engine::Ref<engine::Entity>)

#undef STORY_BLACKBOARD_KIND
