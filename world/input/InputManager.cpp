#include "world/input/InputManager.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace {

struct ControllerList {
  // The kit's own controller classes.
  std::vector<InputControllerClass> classes = {
      {"PcInputController", [] { return std::make_unique<PcInputController>(); }},
  };
};

}  // namespace

std::vector<InputControllerClass>& InputManager::ControllerClasses() {
  return engine::World::current().Static<ControllerList>().classes;
}

void InputManager::Awake() {
  // A second hub removes itself; the first one keeps the operations everybody holds.
  try {
    InputManager* live = Instance();
    if (live && live != this) {
      world().DestroyImmediate(&object());
      return;
    }
  } catch (...) {
  }

  // The controllers read the device state of the frame's input poll; make sure it runs.
  engine::Input::Get();

  for (const InputControllerClass& c : ControllerClasses()) {
    std::unique_ptr<InputController> controller;
    try {
      if (c.create) controller = c.create();
    } catch (...) {
      controller.reset();
    }
    if (!controller) continue;  // a class that cannot be made is skipped
    InputController& made = *controller;
    _inputControllers.push_back(std::move(controller));
    made.Init(*this);
  }

  platform = engine::Platform::Get().id;
  OnInputPlatformChanged.Invoke(platform);
}

void InputManager::Update() {
  if (disable) return;
  for (size_t i = 0; i < _inputControllers.size(); ++i) _inputControllers[i]->InputUpdate();
}

void InputManager::LateUpdate() {
  // Announces the platform once more to listeners that came after the hub was made.
  if (lastRuntimePlatform != platform) {
    lastRuntimePlatform = platform;
    OnInputPlatformChanged.Invoke(platform);
  }
}

void InputManager::Disable(bool value) {
  if (setValueCor.running()) StopRoutine(setValueCor);
  setValueCor = StartRoutine(SetValue(value));
}

engine::Routine InputManager::SetValue(bool value) {
  co_await engine::EndOfFrame();
  co_await engine::NextFixedStep();
  disable = value;
  if (value)
    OnDisable.Invoke();
  else
    OnEnable.Invoke();
}
