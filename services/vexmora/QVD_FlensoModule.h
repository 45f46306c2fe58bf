// The community feed: unread count, open and close; every feed notice goes to `flensoCallBack`.
#pragma once

#include <string>

#include "engine/events/delegate.h"
#include "services/vexmora/QVDModule.h"
#include "services/vexmora/QVDTypes.h"

class QVD_FlensoModule final : public QVDModule {
  ENGINE_TYPE(QVD_FlensoModule, QVDModule)
 public:
  // Orientation the community feed opens in (the story graph has an Orientation of its own).
  enum class Orientation { LANDSCAPE = 0, PORTRAIT = 1 };
  engine::Multicast<VexFlensoCallBackStatus, const std::string&> flensoCallBack;

  void Init() override;
  // The answer comes through `flensoCallBack` (20000 with the unread count as decimal text).
  void FetchNotification();
  void OpenFlenso(Orientation orientation);
  void CloseFlenso();
};
