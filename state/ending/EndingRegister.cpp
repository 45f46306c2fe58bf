#include "state/ending/EndingRegister.h"

#include "framework/screen/ScreenSetter.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingManager.h"

void RegisterEndingTypes() {
  engine::Types::Register<EndingConfig>();
  engine::Types::Method<EndingConfig>("CompleteThisEnding", &EndingConfig::CompleteThisEnding);
  // A successful ending frees the cursor the scene's screen setter holds.
  ScreenSetter::SetSucceedSource([] { return &EndingManager::Instance()->OnGameSucceed; });
}
