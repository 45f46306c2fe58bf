/*
 * Looks the module up again on each call and stores no pointer, so until the manager has made its
 * modules events are dropped and the nickname is empty.
 */
#include "services/vexmora/VexmoraReports.h"

#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"

void VexmoraReports::TrackEvent(const std::string& eventName, const std::string& properties) {
  if (auto* reporting = VexmoraManager::Instance()->GetModule<QVD_ZentrixModule>())
    reporting->TrackEvent(eventName, properties);
}

std::optional<std::string> VexmoraReports::UserNickname() {
  if (auto* login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>(); login && login->currentUser)
    return login->currentUser->Get("nickname");
  return std::nullopt;
}

// Callers share this one static object and must not delete it.
VexmoraReports* VexmoraReports::Get() {
  static VexmoraReports reports;
  return &reports;
}
