// The store wrapper: configures the store SDK and owns its service modules, in their fixed order.
#pragma once

#include <memory>
#include <vector>

#include "engine/events/delegate.h"
#include "services/vexmora/QVDModule.h"
#include "services/vexmora/ServiceSingleton.h"

class VexmoraManager final : public ServiceSingleton<VexmoraManager> {
 public:
  engine::Multicast<> OnInitSuccessCallback;
  std::vector<std::unique_ptr<QVDModule>> modules;

  // Configures and starts the SDK, makes and initialises the modules, then raises the report at once.
  void Init();

  // The first module that is a T; nothing when there is none.
  template <class T>
  T* GetModule() const {
    for (const auto& m : modules)
      if (T* t = engine::Cast<T>(m.get())) return t;
    return nullptr;
  }
  // A login module exists and has a current user.
  bool IsLogin() const;
};
