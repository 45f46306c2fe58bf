// One object the prisoner may choose: a name and a price, clicked through its collider; it grows while
// chosen and shrinks back when dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/physics/pointer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

class PrisonGameLogic;

class PrisonObject : public engine::ColliderPointerHandler {
  ENGINE_TYPE(PrisonObject, engine::ColliderPointerHandler)
 public:
  std::string objectObjName = "物品名称";  // the name the ending table uses
  uint32_t cost = 1;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> costText;
  engine::UiEvent<> SelectedEvent;
  engine::UiEvent<> UnSelectedEvent;
  float scaleSpeed = 10.0f;
  float scaleMultiplier = 1.2f;

  bool Selected() const { return selected; }
  void SetSelected(bool value) { selected = value; }
  const std::string& ObjName() const { return objectObjName; }
  uint32_t Cost() const { return cost; }
  PrisonGameLogic* Parent() const { return parent.get(); }
  glm::vec3 OriginScale() const { return origin_Scale; }

  void Init(PrisonGameLogic* logic);
  // The player's click: the logic decides whether it is chosen or dropped.
  void SelectChanged();
  void UpdateUI();
  // Back to its recorded size (unless none was recorded) and out of sight.
  void ResetObject();
  // Eases the scale to `target`, then runs `callback`; only while the object is shown, and a new call
  // replaces one under way.
  void ScaleObject(glm::vec3 target, std::function<void()> callback);
  bool scaling() const { return ScaleEffectCor.running(); }

  void Awake() override;
  // The labels are screen elements of their own (the scene has no world-space canvas), so they are
  // shown and hidden with the object, as labels on it would be.
  void OnEnable() override;
  void OnDisable() override;
  void OnMouseUpAsButton() override { SelectChanged(); }
  void Reflect(engine::Archive& a) override;

 private:
  void ShowLabels(bool shown);
  engine::Routine Scale(glm::vec3 target, std::function<void()> callback);

  glm::vec3 origin_Scale{1.0f};
  engine::Ref<PrisonGameLogic> parent;
  engine::RoutineHandle ScaleEffectCor;
  bool selected = false;
};
