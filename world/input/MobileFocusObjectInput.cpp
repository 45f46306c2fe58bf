/*
 * Turns pointer drags on a UI element into the turning axis of a held object. Drag events store a
 * scaled delta, which the next Update publishes through the hub's operation and then clears, so a
 * drag held still publishes zero.
 */
#include "world/input/MobileFocusObjectInput.h"

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"

void MobileFocusObjectInput::Awake() {
  InputManager* hub = InputManager::Instance();
  _inputManager = engine::Ref<InputManager>(hub);
  if (hub) _pickablesOperation = hub->GetOperation<PickablesControllerOperation>();
}

void MobileFocusObjectInput::OnDrag(engine::PointerEventData& e) {
  lookInput = e.delta * engine::time().deltaTime * sensitivity;
}

void MobileFocusObjectInput::OnEndDrag(engine::PointerEventData&) { lookInput = glm::vec2(0.0f); }

void MobileFocusObjectInput::Update() {
  if (_inputManager && _pickablesOperation) _pickablesOperation->InputWatchingAxis(lookInput);
  lookInput = glm::vec2(0.0f);
}

void MobileFocusObjectInput::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("sensitivity", sensitivity);
}
