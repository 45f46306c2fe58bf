// Login and sign-out: the current user, the strategies by login type, and the three login notices.
#pragma once

#include <memory>
#include <vector>

#include "engine/events/delegate.h"
#include "engine/sdk/task.h"
#include "services/vexmora/LoginHandler.h"
#include "services/vexmora/QVDModule.h"

class QVD_LoginModule final : public QVDModule {
  ENGINE_TYPE(QVD_LoginModule, QVDModule)
 public:
  // The notices pass the user (nothing for a failure); it lives at least while the notice runs.
  using LoginEvent = engine::Delegate<void(const QVDUser*)>;

  engine::Multicast<const QVDUser*> loginFailEvent;
  std::vector<std::unique_ptr<LoginHandler>> loginHandlers;
  engine::Multicast<const QVDUser*> loginSuccessEvent;
  engine::Multicast<const QVDUser*> logoutEvent;
  std::shared_ptr<const QVDUser> currentUser;

  void Init() override;
  // No task (and no notice) when no strategy has that type.
  engine::AsyncTask Login(LoginType loginType);
  engine::AsyncTask Logout();
  bool IsLogin() const { return currentUser != nullptr; }

 private:
  void LookUpCachedUser();
  void LoginCompleted(std::shared_ptr<const QVDUser> user);
};
