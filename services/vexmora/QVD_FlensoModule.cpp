/*
 * Hands each feed call straight to the store SDK; whatever comes back arrives through the one
 * callback Init registers.
 */
#include "services/vexmora/QVD_FlensoModule.h"

#include "engine/sdk/settings.h"
#include "engine/sdk/store_sdk.h"

void QVD_FlensoModule::Init() {
  const engine::SdkSettings* s = engine::SdkSettingsOrLog();
  engine::StoreSdk& sdk = engine::StoreSdk::Get();
  sdk.FeedInit(s ? s->store.clientId : std::string());
  // The lambda holds a bare `this`, so the module has to stay alive for as long as the SDK may
  // call back.
  sdk.FeedSetCallback([this](int code, const std::string& message) {
    flensoCallBack.Invoke(static_cast<VexFlensoCallBackStatus>(code), message);
  });
}

void QVD_FlensoModule::FetchNotification() { engine::StoreSdk::Get().FeedFetchNotification(); }
void QVD_FlensoModule::OpenFlenso(Orientation orientation) {
  engine::StoreSdk::Get().FeedOpen(int(orientation));
}
void QVD_FlensoModule::CloseFlenso() { engine::StoreSdk::Get().FeedClose(); }
