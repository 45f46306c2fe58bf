/*
 * Picks the save helper that requests are forwarded to and finds the folder for the save files.
 * Awake lists the helper class names, then makes the one at usedHelperIndex; if that fails,
 * selectHelper stays empty and the key calls at the end answer false. The name list and the folder
 * setting live in the current world's statics, so static functions reach them without a component.
 */
#include "framework/save/SaveComponent.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/base/ReflectionUtility.h"

SaveComponent* GameEntry::Save() { return Find<SaveComponent>(); }

namespace {

struct HelperNames {
  std::vector<std::string> names;
};

struct SaveFolderSetting {
  std::filesystem::path folder;
};

std::filesystem::path UserDataFolder() {
  // An empty variable counts as unset. With only HOME=/home/u the result is
  // /home/u/.local/share/narrative-game; with neither variable it is "save" under the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "narrative-game";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/narrative-game";
  return std::filesystem::current_path() / "save";
}

}  // namespace

std::vector<std::string>& SaveComponent::HelpersName() {
  return engine::World::current().Static<HelperNames>().names;
}

void SaveComponent::SetSaveFolder(std::filesystem::path folder) {
  engine::World::current().Static<SaveFolderSetting>().folder = std::move(folder);
}

std::filesystem::path SaveComponent::SaveFolder() {
  const auto& setting = engine::World::current().Static<SaveFolderSetting>();
  return setting.folder.empty() ? UserDataFolder() : setting.folder;
}

void SaveComponent::Awake() {
  // A reloaded entry scene brings a second store: the kept one stays.
  for (SaveComponent* other : world().FindAll<SaveComponent>(true))
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      // The component goes with its object, so nothing here may be touched after the destroy.
      return;
    }

  std::vector<std::string>& names = HelpersName();
  // The list outlives a component, so refilling it without clearing would repeat names.
  names.clear();
  for (std::string_view module : {ReflectionUtility::kGameModule, ReflectionUtility::kFrameworkModule})
    for (auto& helper : ReflectionUtility::GetAllReflectionClassIns<SaveHelperBase>(module))
      names.push_back(helper->Type().name);

  world().KeepAcrossLoads(object());

  selectHelper.reset();
  // With two names, 0 and 1 pass; 2 or -1 is logged and leaves no helper, after which Save throws
  // and Load gives defaults.
  if (usedHelperIndex < 0 || size_t(usedHelperIndex) >= names.size()) {
    engine::LogError("save: no save helper at index " + std::to_string(usedHelperIndex));
    return;
  }
  const std::string& name = names[size_t(usedHelperIndex)];
  const engine::TypeInfo* type = ReflectionUtility::FindClass(name, ReflectionUtility::kGameModule);
  if (!type) type = ReflectionUtility::FindClass(name, ReflectionUtility::kFrameworkModule);
  if (!type || !type->create || !type->IsA(SaveHelperBase::StaticType())) {
    engine::LogError("save: the save helper " + name + " cannot be made");
    return;
  }
  std::unique_ptr<engine::Entity> made = type->create();
  // The IsA test above makes this downcast valid; release hands over ownership.
  selectHelper.reset(static_cast<SaveHelperBase*>(made.release()));
}

void SaveComponent::SaveFailed(std::string_view key) {
  // HasFailedSave tests this text for emptiness, so a blank key needs a text of its own.
  lastFailedKey_ = key.empty() ? std::string("(blank key)") : std::string(key);
  OnSaveFailed.Invoke(lastFailedKey_);
}

bool SaveComponent::HasKey(std::string_view key) { return selectHelper && selectHelper->HasKey(key); }
bool SaveComponent::DeleteKey(std::string_view key) { return selectHelper && selectHelper->DeleteKey(key); }
bool SaveComponent::DeleteAll() { return selectHelper && selectHelper->DeleteAll(); }

void SaveComponent::Reflect(engine::Archive& a) {
  ComponentBase::Reflect(a);
  a("usedHelperIndex", usedHelperIndex);
}
