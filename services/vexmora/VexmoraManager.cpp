#include "services/vexmora/VexmoraManager.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_sdk.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/ServiceReflectionUtility.h"

void VexmoraManager::Init() {
  engine::StoreSdk& sdk = engine::StoreSdk::Get();
  // Bad settings were logged (file and field); the modules still start so the game can, and the
  // services that need the bootstrap answer with failures.
  if (const engine::SdkSettings* s = engine::SdkSettingsOrLog()) {
    engine::StoreConfig config{s->store.clientId, s->store.clientToken, s->store.serverUrl, s->store.region};
    if (!sdk.Configure(config) || !sdk.InitBootstrap())
      engine::LogError("store SDK: the bootstrap did not start");
  }

  if (modules.empty())
    modules =
        ServiceReflectionUtility::GetAllReflectionClassIns<QVDModule>(ServiceReflectionUtility::kModule);
  // A module that fails to start is logged and skipped, so the start-up report always comes.
  for (auto& m : modules) {
    try {
      m->Init();
    } catch (const std::exception& e) {
      engine::LogError(std::string("store module ") + m->Type().name + " did not start: " + e.what());
    }
  }
  OnInitSuccessCallback.Invoke();
}

bool VexmoraManager::IsLogin() const {
  const QVD_LoginModule* login = GetModule<QVD_LoginModule>();
  return login && login->IsLogin();
}
