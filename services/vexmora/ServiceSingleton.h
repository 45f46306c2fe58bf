// The store wrapper's singletons, so that it needs nothing of the game around it.
#pragma once

#include "engine/scene/singleton.h"

// A plain object made on first access; the lock is taken before the instance is tested and made.
template <class T>
using ServiceSingleton = engine::Singleton<T>;

struct ServiceSingletonPolicy {
  static constexpr engine::SingletonKeep kKeep = engine::SingletonKeep::Made;
  static constexpr engine::SingletonDuplicates kDuplicates = engine::SingletonDuplicates::Error;
  static constexpr const char* kObjectPrefix = "(singleton)";
  static constexpr bool kFullName = false;
  static constexpr bool kStopsAtQuit = false;
  static constexpr bool kFindWhenMadeFails = false;
};

// A behaviour found in the loaded scenes on first access, or made on a new object that survives
// scene changes. Several live ones are an error it reports; it then answers the first.
template <class T>
class ServiceHostedSingleton : public engine::SceneSingleton<T, ServiceSingletonPolicy> {
 public:
  using Base = engine::SceneSingleton<T, ServiceSingletonPolicy>;
  static constexpr const char* kTypeName = "ServiceHostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<ServiceHostedSingleton<T>>(); }
};
