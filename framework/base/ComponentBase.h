// Base of the framework components, with the deferred call they all use.
#pragma once

#include <functional>

#include "engine/scene/world.h"

class ComponentBase : public engine::Behaviour {
  ENGINE_TYPE(ComponentBase, engine::Behaviour)
 public:
  // After the next physics step and then `waitFrame` ends of frame, calls `callback` (when set).
  void WaitFrameToInvoke(std::function<void()> callback, int waitFrame);

  // Creation step: registers with GameManager (its object is then kept across loads), or removes
  // this object when it is registered already.
  void Awake() override;

 private:
  engine::Routine WaitFrameRoutine(std::function<void()> callback, int waitFrame);
};

// An empty marker component for scene objects.
class ReferencedFrom final : public engine::Component {
  ENGINE_TYPE(ReferencedFrom, engine::Component)
};

// The label the editor's inspector shows for a field; it has no effect at run time.
struct CustomContent {
  const char* ContentName;
};
