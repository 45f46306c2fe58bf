// Event reporting: the reporting user and name, and tracked events with JSON properties.
#pragma once

#include <string>

#include "services/vexmora/QVDModule.h"

class QVD_ZentrixModule final : public QVDModule {
  ENGINE_TYPE(QVD_ZentrixModule, QVDModule)
 public:
  void Init() override;
  void SetUser(const std::string& userId);
  void ClearUser();
  void SetName(const std::string& name);
  // `properties` is JSON text.
  void TrackEvent(const std::string& eventName, const std::string& properties);
};
