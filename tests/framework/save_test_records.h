// Records for the save tests (the game's own slot, ability and settings records, and small ones shaped
// like its endings and achievements), and a world set up the way the entry scene sets up saving.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/progress/Progress.h"
#include "framework/save/DefaultSaveHelper.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/SaveRegister.h"
#include "framework/save/StashloHelper.h"
#include "framework/setting/GameSetting.h"

namespace savetest_records {

struct NarrativeData {
  std::string key, type, value;
  void Reflect(engine::Archive& a) {
    a("key", key);
    a("type", type);
    a("value", value);
  }
  bool operator==(const NarrativeData&) const = default;
};

struct Ending {
  std::string endingName;
  bool isGameOverEnding = false;
  std::string completeTime;
  void Reflect(engine::Archive& a) {
    a("endingName", endingName);
    a("isGameOverEnding", isGameOverEnding);
    a("completeTime", completeTime);
  }
  bool operator==(const Ending&) const = default;
};

struct Archive {
  std::string archiveName;
  int progress = 0;
  void Reflect(engine::Archive& a) {
    a("archiveName", archiveName);
    a("progress", progress);
  }
  bool operator==(const Archive&) const = default;
};

using ::GameSetting;  // the game's own record

// The ability record's shape (the abilities sit above the framework).
struct Ability {
  std::string name;
  bool unlocked = false;
  void Reflect(engine::Archive& a) {
    a("name", name);
    a("unlocked", unlocked);
  }
  bool operator==(const Ability&) const = default;
};

// The game's own slot records.
using ::CharacteristicData;
using ::ItemStackData;
using ::MissionConfigData;
using ::Progress;

// What every world of a save test needs: the types (the module lists hold both helpers), the folder.
inline void BootSaving(const std::filesystem::path& folder) {
  RegisterFrameworkTypes();
  SaveComponent::SetSaveFolder(folder);
}

// A SaveComponent made as the entry scene makes it: the helper index is set before its creation step.
inline SaveComponent* MakeSaveComponent(engine::World& world, int usedHelperIndex) {
  engine::Object* o = world.CreateObjectInactive("Save", nullptr, nullptr);
  auto* save = static_cast<SaveComponent*>(o->AddComponent(SaveComponent::StaticType()));
  save->usedHelperIndex = usedHelperIndex;
  world.Activate(*o);
  return save;
}

}  // namespace savetest_records
