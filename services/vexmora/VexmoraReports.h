// The store wrapper's reporting and signed-in user as the screens below the services see them.
#pragma once

#include "framework/services/Reports.h"

class VexmoraReports final : public Reports {
 public:
  // Through the store wrapper's reporting module, when it has one.
  void TrackEvent(const std::string& eventName, const std::string& properties) override;
  // The login module's current user's nickname.
  std::optional<std::string> UserNickname() override;

  // Holds nothing of its own: the store wrapper, made on first use, holds the modules.
  static VexmoraReports* Get();
};
