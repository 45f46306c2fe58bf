#include "services/vexmora/QVD_LoginModule.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/sdk/store_sdk.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/ServiceReflectionUtility.h"
#include "services/vexmora/VexmoraManager.h"

void QVD_LoginModule::Init() {
  LookUpCachedUser();
  loginHandlers =
      ServiceReflectionUtility::GetAllReflectionClassIns<LoginHandler>(ServiceReflectionUtility::kModule);
}

// Errors end the lookup quietly and keep the user the module had.
void QVD_LoginModule::LookUpCachedUser() {
  try {
    engine::StoreSdk::Get().CurrentUser([this](const engine::StoreResult& r) {
      if (r.failed()) return;
      currentUser = r.user ? std::make_shared<const QVDUser>(*r.user) : nullptr;
      if (std::shared_ptr<const QVDUser> user = currentUser) loginSuccessEvent.Invoke(user.get());
    });
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("store user lookup failed: ") + e.what());
  }
}

engine::AsyncTask QVD_LoginModule::Login(LoginType loginType) {
  for (auto& handler : loginHandlers)
    if (handler->LoginType() == loginType)
      return handler->Login([this](std::shared_ptr<const QVDUser> user) { LoginCompleted(std::move(user)); });
  return {};
}

void QVD_LoginModule::LoginCompleted(std::shared_ptr<const QVDUser> user) {
  currentUser = user;
  if (user)
    loginSuccessEvent.Invoke(user.get());
  else
    loginFailEvent.Invoke(nullptr);
  // The lookup that follows may raise the success notice a second time.
  LookUpCachedUser();
}

engine::AsyncTask QVD_LoginModule::Logout() {
  engine::AsyncTask task = engine::AsyncTask::Begin();
  try {
    engine::StoreSdk::Get().SignOut([this, task](const engine::StoreResult& r) {
      task.Finish();
      if (r.failed()) return;  // the user stays signed in
      if (auto* age = VexmoraManager::Instance()->GetModule<QVD_AntiAddictionModule>()) age->Logout();
      // Subscribers still find the leaving user in `currentUser`.
      std::shared_ptr<const QVDUser> leaving = currentUser;
      try {
        logoutEvent.Invoke(leaving.get());
      } catch (...) {
        currentUser = nullptr;  // the SDK has signed out: a failing subscriber must not keep the user
        throw;
      }
      currentUser = nullptr;
    });
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("store sign-out failed: ") + e.what());
    task.Finish();
  }
  return task;
}
