// The framework's save store: forwards every request to the save helper chosen at start-up.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/delegate.h"
#include "framework/base/ComponentBase.h"
#include "framework/save/SaveHelperBase.h"

class SaveComponent final : public ComponentBase {
  ENGINE_TYPE(SaveComponent, ComponentBase)
 public:
  // Full class names of the helper kinds, game module first, then the framework module.
  static std::vector<std::string>& HelpersName();
  int usedHelperIndex = 0;
  std::unique_ptr<SaveHelperBase> selectHelper;
  // Raised with the key each time a Save is not kept by the store, so the player can be told.
  using FailureHandler = engine::Delegate<void(const std::string&)>;
  engine::Multicast<const std::string&> OnSaveFailed;

  // Throws std::runtime_error "存储模块没有找到" when no helper was selected. False when the store did
  // not keep the value (OnSaveFailed is raised).
  template <class T>
  bool Save(std::string_view key, const T& value) {
    if (!selectHelper) throw std::runtime_error("存储模块没有找到");
    if (selectHelper->Save(key, value)) return true;
    SaveFailed(key);
    return false;
  }
  // Whether a Save of this run was not kept, and the key of the last one.
  bool HasFailedSave() const { return !lastFailedKey_.empty(); }
  const std::string& LastFailedKey() const { return lastFailedKey_; }
  // The default of T when no helper was selected.
  template <class T>
  T Load(std::string_view key) {
    return selectHelper ? selectHelper->Load<T>(key) : T{};
  }
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // The folder of the save files (the app's --save); by default the user's data folder for the game.
  static void SetSaveFolder(std::filesystem::path folder);
  static std::filesystem::path SaveFolder();

  // Lists the helpers, keeps its tree across loads and selects `usedHelperIndex`; a second
  // component, from a reloaded entry scene, removes its object instead.
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void SaveFailed(std::string_view key);
  std::string lastFailedKey_;
};
