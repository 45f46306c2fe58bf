#include "world/utility/GameUtility.h"

#include <memory>

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/procedure/ProcedureComponent.h"

namespace {
// The scene-change procedure and the key of the scene it loads; the procedure lives in the game
// flow above this layer, so it is named here as the machine knows it.
constexpr const char* kChangeSceneProcedure = "ChangeSceneProcedure";
constexpr const char* kNextSceneDataKey = "NextSceneName";
}  // namespace

void GameUtility::ChangeScene(const std::string& sceneName) {
  ProcedureComponent* machine = GameEntry::Procedure();
  const engine::TypeInfo* type = engine::Types::Find(kChangeSceneProcedure);
  if (!machine || !type) {
    engine::LogWarning("GameUtility: no procedure machine to change the scene to '" + sceneName + "' with");
    return;
  }
  auto owner = std::make_shared<ProcedureOwner>();
  owner->SetData(kNextSceneDataKey, sceneName);
  machine->ChangeProcedure(*type, owner);
}
