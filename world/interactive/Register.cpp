/*
 * Enters the kit's component types and a few of their methods in the engine's type registry, so
 * content can refer to them by name.
 */
#include "world/interactive/Register.h"

#include "engine/core/type.h"
#include "world/interactive/InteractiveMotionObject.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractivePlace.h"
#include "world/interactive/PickableObjectChecker.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"

void RegisterInteractiveTypes() {
  using engine::Types;
  Types::Register<InteractiveBase>();
  Types::Register<InteractiveObject>();
  Types::Register<InteractivePlace>();
  Types::Register<InteractiveBehaviour>();
  Types::Register<InteractiveMouseRay>();
  Types::Register<PickablesObject>();
  Types::Register<PickablesController>();
  Types::Register<PickableObjectChecker>();
  Types::Register<InteractiveMotionObject>();
  Types::Register<DrawerContainer>();
  Types::Register<CombineObject>();

  // The string is the name content uses, so a C++ method can be renamed freely while its string
  // must stay.
  Types::Method("SetActiveTipsInfo", &InteractiveObject::SetActiveTipsInfo);
  Types::Method("SwingObject", &InteractiveMotionObject::SwingObject);
  Types::Method("MoveObject", &InteractiveMotionObject::MoveObject);
  Types::Method("EndAllAction", &InteractiveMotionObject::EndAllAction);
  Types::Method("EndAllLerp", &PickablesController::EndAllLerp);
  // Taking the address works because TryDropObject has no overload; PutObject has two and would
  // need a cast to choose one.
  Types::Method("TryDropObject", &PickablesController::TryDropObject);
}
