// Login strategies: one per login type that the store wrapper can sign in with.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/type.h"
#include "engine/sdk/task.h"
#include "services/vexmora/QVDTypes.h"

class LoginHandler : public engine::Entity {
  ENGINE_TYPE(LoginHandler, engine::Entity)
 public:
  // Gets the signed-in user, or nothing when the login failed in any way.
  using Callback = std::function<void(std::shared_ptr<const QVDUser>)>;

  virtual ::LoginType LoginType() const = 0;
  // The task is done once `callback` has run.
  virtual engine::AsyncTask Login(Callback callback) = 0;

 protected:
  // Runs one SDK login call and turns every failure (an error or a throw) into "nothing".
  static engine::AsyncTask Run(void (engine::StoreSdk::*call)(engine::StoreDone), Callback callback);
};

class GuestLoginHandler final : public LoginHandler {
  ENGINE_TYPE(GuestLoginHandler, LoginHandler)
 public:
  ::LoginType LoginType() const override { return ::LoginType::Guest; }
  engine::AsyncTask Login(Callback callback) override;
};

class VexmoraLoginHandler final : public LoginHandler {
  ENGINE_TYPE(VexmoraLoginHandler, LoginHandler)
 public:
  ::LoginType LoginType() const override { return ::LoginType::Vexmora; }
  engine::AsyncTask Login(Callback callback) override;
};
