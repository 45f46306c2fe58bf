// The interaction kit's scene singleton: a component found in the loaded scenes, or made on first access.
// Kept in the framework because the framework's asset registry is one; the kit's folder names it too.
#pragma once

#include "engine/scene/singleton.h"

// Quiet outside debug builds; the made object is named by the type's full name when it has one, and is
// kept across loads unless the type says kKeepCreatedInstance = false.
struct KitSingletonPolicy {
  static constexpr engine::SingletonKeep kKeep = engine::SingletonKeep::Made;
  static constexpr engine::SingletonDuplicates kDuplicates = engine::SingletonDuplicates::DebugWarning;
  static constexpr const char* kObjectPrefix = "(singleton) ";
  static constexpr bool kFullName = true;
  static constexpr bool kStopsAtQuit = true;
  static constexpr bool kFindWhenMadeFails = false;
};

// T derives from KitHostedSingleton<T>. Statics are kept per world, so every world starts clean. After the
// application began to quit the accessor answers nothing.
template <class T>
class KitHostedSingleton : public engine::SceneSingleton<T, KitSingletonPolicy> {
 public:
  using Base = engine::SceneSingleton<T, KitSingletonPolicy>;
  static constexpr const char* kTypeName = "KitHostedSingleton";
  const engine::TypeInfo& Type() const override { return engine::TypeOf<KitHostedSingleton<T>>(); }

  // Keep an object made by the accessor across scene changes. Set once per type; nothing clears it.
  static bool& isGolbal() { return Base::KeepsMadeInstance(); }
};
