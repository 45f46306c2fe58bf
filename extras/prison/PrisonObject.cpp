/*
 * Shows one object of the carousel with its name and price, and animates its size. It decides
 * nothing about being chosen: SelectChanged asks the logic given in Init, which calls back into
 * ScaleObject or ResetObject.
 */
#include "extras/prison/PrisonObject.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "extras/prison/PrisonGameLogic.h"

// Read before any scaling has run, so that ResetObject can return to the authored size.
void PrisonObject::Awake() { origin_Scale = transform().localScale; }

void PrisonObject::OnEnable() {
  engine::ColliderPointerHandler::OnEnable();
  ShowLabels(true);
  UpdateUI();
}

void PrisonObject::OnDisable() { ShowLabels(false); }

void PrisonObject::ShowLabels(bool shown) {
  // Labels under this object appear and vanish with it; those placed elsewhere have to be switched
  // by hand.
  for (engine::Text* label : {nameText.get(), costText.get()})
    if (label && !label->transform().IsChildOf(transform())) label->object().SetActive(shown);
}

void PrisonObject::Init(PrisonGameLogic* logic) { parent = engine::Ref<PrisonGameLogic>(logic); }

void PrisonObject::SelectChanged() {
  if (PrisonGameLogic* logic = parent.get()) logic->SelectChanged(this);
}

void PrisonObject::UpdateUI() {
  if (engine::Text* label = nameText.get()) label->SetText(objectObjName);
  if (engine::Text* label = costText.get()) label->SetText(std::to_string(cost) + "积分");
}

void PrisonObject::ResetObject() {
  // Zero is taken as a size not recorded yet; writing it would shrink the object to nothing.
  if (origin_Scale != glm::vec3(0.0f)) transform().localScale = origin_Scale;
  object().SetActive(false);
}

void PrisonObject::ScaleObject(glm::vec3 target, std::function<void()> callback) {
  // While the object is inactive the request is dropped along with its callback.
  if (!object().activeInHierarchy()) return;
  // One scaling at a time: dropping an object that is still growing ends the growth, and its
  // callback with it.
  StopRoutine(ScaleEffectCor);
  ScaleEffectCor = StartRoutine(Scale(target, std::move(callback)));
}

engine::Routine PrisonObject::Scale(glm::vec3 target, std::function<void()> callback) {
  engine::Transform& t = transform();
  for (;;) {
    glm::vec3 d = target - t.localScale;
    // This is the squared distance, so the loop ends within 0.00001 of the target and the exact
    // value is set after it. A frame covers deltaTime times scaleSpeed of the gap, half of it at
    // 0.1 s and speed 5, and at most all of it.
    if (glm::dot(d, d) < 1e-10f) break;
    t.localScale += d * std::clamp(engine::time().deltaTime * scaleSpeed, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  t.localScale = target;
  if (callback) callback();
}

void PrisonObject::Reflect(engine::Archive& a) {
  engine::ColliderPointerHandler::Reflect(a);
  a("objectObjName", objectObjName);
  a("cost", cost);
  a("nameText", nameText);
  a("costText", costText);
  a("SelectedEvent", SelectedEvent);
  a("UnSelectedEvent", UnSelectedEvent);
  a("scaleSpeed", scaleSpeed);
  a("scaleMultiplier", scaleMultiplier);
}
