/*
 * Both strategies hand Run a pointer to a store SDK member function; Run starts that call and
 * reduces its outcome to a user or null.
 */
#include "services/vexmora/LoginHandler.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

engine::AsyncTask LoginHandler::Run(void (engine::StoreSdk::*call)(engine::StoreDone), Callback callback) {
  engine::AsyncTask task = engine::AsyncTask::Begin();
  // Captures by value, so the copies stay usable even when the answer arrives after Run has
  // returned.
  auto finish = [task, callback](std::shared_ptr<const QVDUser> user) {
    task.Finish();
    callback(std::move(user));
  };
  try {
    (engine::StoreSdk::Get().*call)([finish](const engine::StoreResult& r) {
      // A result without an error but also without a user counts as a failed login.
      if (r.failed() || !r.user) {
        finish(nullptr);
        return;
      }
      finish(std::make_shared<const QVDUser>(*r.user));
    });
  } catch (const std::exception& e) {
    engine::LogWarning(std::string("store login failed: ") + e.what());
    finish(nullptr);
  }
  return task;
}

engine::AsyncTask GuestLoginHandler::Login(Callback callback) {
  return Run(&engine::StoreSdk::LoginAnonymously, std::move(callback));
}

engine::AsyncTask VexmoraLoginHandler::Login(Callback callback) {
  return Run(&engine::StoreSdk::LoginWithStoreAccount, std::move(callback));
}
