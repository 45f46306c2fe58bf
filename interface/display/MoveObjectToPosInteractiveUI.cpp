/*
 * Counts objects dropped near a target and closes the panel once enough were accepted. Each
 * accepted drop raises onVerifyedEvent; reaching the count raises onCountVerifyedEvent, whose
 * handler OnCountVerifyed does the closing.
 */
#include "interface/display/MoveObjectToPosInteractiveUI.h"

#include "engine/scene/world.h"

void MoveObjectToPosInteractiveUI::Awake() {
  InteractiveUI::Awake();
  onCountVerifyedEvent.Add({this, &MoveObjectToPosInteractiveUI::OnCountVerifyed});
}

void MoveObjectToPosInteractiveUI::OnCountVerifyed() {
  if (verifyedQuit) CloseInteractive();
}

void MoveObjectToPosInteractiveUI::VerifyObjectToTarget(engine::RectTransform* trans) {
  engine::RectTransform* goal = target.get();
  if (!trans || !goal) return;
  // Reading the rectangles first takes in any direct move of their transforms (a drag).
  trans->Sync();
  goal->Sync();
  const glm::vec3 d = trans->transform().position() - goal->transform().position();
  // Both sides are squared: with 2.0 an offset of (1, 1, 0) gives 2 and is accepted, while (1.5,
  // 0, 0) gives 2.25 and is not.
  if (glm::dot(d, d) > distance) return;
  ++verifyedCount;
  onVerifyedEvent.Invoke();
  // Comes after onVerifyedEvent, so its handlers run before the object is destroyed.
  if (destoryVerifyObject) world().Destroy(&trans->object());
  if (verifyedCount >= count) onCountVerifyedEvent.Invoke();
}

void MoveObjectToPosInteractiveUI::Reflect(engine::Archive& a) {
  InteractiveUI::Reflect(a);
  a("target", target);
  a("distance", distance);
  a("count", count);
  a("verifyedQuit", verifyedQuit);
  a("destoryVerifyObject", destoryVerifyObject);
  a("onVerifyedEvent", onVerifyedEvent);
  a("onCountVerifyedEvent", onCountVerifyedEvent);
  a("verifyedCount", verifyedCount);
}
