// The input hub: owns the input operations and device controllers, and the switch that freezes the player.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/events/delegate.h"
#include "engine/routine/routine.h"
#include "world/input/InputController.h"
#include "world/input/InputOperation.h"
#include "world/kit/KitHostedSingleton.h"

// One controller class the hub makes when it is created.
struct InputControllerClass {
  std::string name;  // full class name
  std::function<std::unique_ptr<InputController>()> create;
};

class InputManager final : public KitHostedSingleton<InputManager> {
  ENGINE_TYPE(InputManager, KitHostedSingleton<InputManager>)
 public:
  // The operation whose class is exactly T, made and appended on the first request.
  template <class T>
  T* GetOperation();

  // The stored switch: while true no controller is polled.
  bool Disable() const { return disable; }
  // Takes effect after the end of the current frame and the next physics step; a newer
  // setting replaces a pending one.
  void Disable(bool value);
  int Platform() const { return platform; }

  engine::Multicast<> OnDisable, OnEnable;  // the switch became true / false
  engine::Multicast<int> OnInputPlatformChanged;

  // Every class derived directly from InputController, in the order they are made. Kept per
  // world; a test may add its own.
  static std::vector<InputControllerClass>& ControllerClasses();

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Routine SetValue(bool value);

  std::vector<std::unique_ptr<InputOperation>> _inputOperations;
  std::vector<std::unique_ptr<InputController>> _inputControllers;
  int platform = 0;
  bool disable = false;
  engine::RoutineHandle setValueCor;
  int lastRuntimePlatform = 0;
};

template <class T>
T* InputManager::GetOperation() {
  static_assert(std::is_base_of_v<InputOperation, T>, "operations derive from InputOperation");
  for (const auto& op : _inputOperations) {
    const InputOperation& o = *op;
    if (typeid(o) == typeid(T)) return static_cast<T*>(op.get());
  }
  auto made = std::make_unique<T>();
  T* raw = made.get();
  _inputOperations.push_back(std::move(made));
  return raw;
}
