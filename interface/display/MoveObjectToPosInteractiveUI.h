// A panel completed by dragging objects onto a target: each drop close enough counts, and the
// panel closes when enough have been dropped.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "interface/display/InteractiveUI.h"

class MoveObjectToPosInteractiveUI : public InteractiveUI {
  ENGINE_TYPE(MoveObjectToPosInteractiveUI, InteractiveUI)
 public:
  engine::Ref<engine::RectTransform> target;  // where objects must be dropped
  float distance = 2.0f;                      // largest accepted squared distance of world positions
  unsigned count = 10;                        // accepted drops needed
  bool verifyedQuit = true;                   // close when the count is reached
  bool destoryVerifyObject = true;            // remove each accepted object
  engine::UiEvent<> onVerifyedEvent;          // per accepted drop
  engine::UiEvent<> onCountVerifyedEvent;     // when the count is reached, and on every later drop
  unsigned verifyedCount = 0;

  // A dragged object was let go (designer-bound, e.g. from a drag's end event).
  void VerifyObjectToTarget(engine::RectTransform* trans);

  // The base step, then its own close on reaching the count.
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnCountVerifyed();
};
