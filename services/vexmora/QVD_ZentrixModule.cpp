/*
 * Forwards the reporting user, name and events to the store SDK one to one and keeps no state of
 * its own.
 */
#include "services/vexmora/QVD_ZentrixModule.h"

#include "engine/platform/platform.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_sdk.h"

void QVD_ZentrixModule::Init() {
  const engine::SdkSettings* s = engine::SdkSettingsOrLog();
  // When the settings are absent, reporting is still initialised, with an empty client id and
  // channel.
  engine::StoreSdk::Get().ReportingInit(s ? s->store.clientId : std::string(),
                                        s ? s->store.reportChannel : std::string(),
                                        engine::Platform::Get().version, true);
}

void QVD_ZentrixModule::SetUser(const std::string& userId) {
  engine::StoreSdk::Get().ReportingSetUser(userId);
}
void QVD_ZentrixModule::ClearUser() { engine::StoreSdk::Get().ReportingClearUser(); }
void QVD_ZentrixModule::SetName(const std::string& name) { engine::StoreSdk::Get().ReportingSetName(name); }

// The JSON text goes on as given; it is not parsed here.
void QVD_ZentrixModule::TrackEvent(const std::string& eventName, const std::string& properties) {
  engine::StoreSdk::Get().ReportingTrack(eventName, properties);
}
