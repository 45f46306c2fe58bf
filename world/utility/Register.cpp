/*
 * Registers GameUtility as an engine type and exposes its ChangeScene method by name.
 */
#include "world/utility/Register.h"

#include "engine/core/type.h"
#include "world/utility/GameUtility.h"

void RegisterUtilityTypes() {
  engine::Types::Register<GameUtility>();
  engine::Types::Method<GameUtility>("ChangeScene", &GameUtility::ChangeScene);
}
