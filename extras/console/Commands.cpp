/*
 * Carries out typed console lines on the game's managers. A command gets the line as words, with
 * its own name in word 0, and answers false both for a line meant for another command and for one
 * it could not carry out; the console then tries the next command. The commands keep no state of
 * their own: they look up the manager or component they need on each call. Names, verbs and
 * targets are checked before anything is changed, so most refusals leave the game as it was; the
 * exceptions are the failures to save, which come after the change.
 */
#include "extras/console/Commands.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/input/input.h"
#include "extras/console/ConsoleTerminal.h"
#include "extras/console/NarrativeCommand.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "framework/asset/AssetDataBase.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/scene/SceneComponent.h"
#include "framework/ui/UIComponent.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/ending/EndingManager.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/InventoryManager.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeManager.h"

std::vector<std::unique_ptr<CommandBase>> MakeConsoleCommands() {
  std::vector<std::unique_ptr<CommandBase>> list;
  list.push_back(std::make_unique<CursorCommand>());
  list.push_back(std::make_unique<DataCommand>());
  list.push_back(std::make_unique<NarrativeCommand>());
  list.push_back(std::make_unique<SceneCommand>());
  list.push_back(std::make_unique<StatusCommand>());
  list.push_back(std::make_unique<EndingCommand>());
  list.push_back(std::make_unique<ItemCommand>());
  return list;
}

namespace {

// Looks the name up as typed, with its case kept, in the database held by the console component.
// Asking for that database can create the component when the world has none. Callers must handle
// null, which is also the answer when no database is set.
template <class T>
T* FindAsset(const std::string& name) {
  AssetDataBase* assets = ConsoleTerminal::DataBase();
  return assets ? assets->GetAssetByName<T>(name) : nullptr;
}

}  // namespace

// --- cursor ---

std::string CursorCommand::HelpText() const {
  return "Cursor\n   lockState [scenename]       : change cursor lock state mode\n   visible [scenename]     "
         "  : set "
         "cursor visible\n";
}

bool CursorCommand::OnCommand(const std::vector<std::string>& args) {
  // The size test has to come first, since it guards the reads of words 0 to 2. Words beyond the
  // third are ignored.
  if (args.size() < 3 || ConsoleLower(args[0]) != "cursor") return false;
  const std::string what = ConsoleLower(args[1]);
  const std::string value = ConsoleLower(args[2]);
  engine::Input& input = engine::Input::Get();
  if (what == "lockstate") {
    if (value == "confined")
      input.SetCursorLockState(engine::CursorLockMode::Confined);
    else if (value == "locked")
      input.SetCursorLockState(engine::CursorLockMode::Locked);
    else if (value == "none")
      input.SetCursorLockState(engine::CursorLockMode::None);
    else
      return false;
    return true;
  }
  if (what == "visible") {
    if (value == "true")
      input.SetCursorVisible(true);
    else if (value == "false")
      input.SetCursorVisible(false);
    else
      return false;
    return true;
  }
  return false;
}

// --- story variables ---

std::string DataCommand::HelpText() const {
  return "Data\n   set [dataname] [value]   : Set data value\n   get [dataname] [type/value]  : Get data "
         "type or "
         "value\n";
}

// The variable's name stands before the verb: `data gold set 5` writes and `data gold get value`
// prints. The name keeps its case, while verbs are lowered. Only word 3 is stored, so `data title
// set two words` stores "two".
bool DataCommand::OnCommand(const std::vector<std::string>& args) {
  if (args.size() < 4 || ConsoleLower(args[0]) != "data") return false;
  const std::string& name = args[1];
  const std::string verb = ConsoleLower(args[2]);
  NarrativeDataBase* store = NarrativeManager::Instance()->DataBase();
  if (!store) return false;  // a player without variables has nothing to set or read
  if (verb == "set" || verb == "=") {
    store->SetData(name, args[3]);
    return true;
  }
  if (verb != "get") return false;
  const std::string what = ConsoleLower(args[3]);
  if (what == "type") {
    // A null answer fails the line without printing anything.
    const std::string* type = store->GetTypeName(name);
    if (!type) return false;
    Print(name + " type is " + *type);
    return true;
  }
  if (what == "value") {
    const std::string* value = store->GetValue(name);
    if (!value) return false;
    Print(name + " value is " + *value);
    return true;
  }
  return false;
}

// --- scenes ---

std::string SceneCommand::HelpText() const {
  return "Scene\n   load [scenename]       : Load Scene\n   saveload [scenename]       : Save and Load "
         "Scene\n";
}

bool SceneCommand::OnCommand(const std::vector<std::string>& args) {
  if (args.size() < 3 || ConsoleLower(args[0]) != "scene") return false;
  const std::string verb = ConsoleLower(args[1]);
  // Tested before the lookups, so an unknown verb fails without logging a warning.
  if (verb != "load" && verb != "saveload") return false;
  const std::string& scene = args[2];
  SceneComponent* scenes = GameEntry::Scene();
  // Only scenes the build has: a stored bad name would block every later start.
  if (!scenes) {
    engine::LogWarning("console: no scene component to ask for the scene '" + scene + "'");
    return false;
  }
  if (!scenes->HasScene(scene)) {
    engine::LogWarning("console: the build has no scene '" + scene + "'");
    return false;
  }
  ProcedureComponent* machine = GameEntry::Procedure();
  if (!machine) {
    engine::LogWarning("console: no procedure component to change the scene with");
    return false;
  }
  // The owner carries the target scene's name into the procedure, so the name must be set before
  // ChangeProcedure is given the owner.
  auto owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, scene);
  machine->ChangeProcedure<ChangeSceneProcedure>(owner);
  // Closing the forms is optional: without a UI component the scene change still goes ahead.
  if (UIComponent* ui = GameEntry::UI()) ui->CloseAllUIForm();
  if (verb == "saveload") {
    // The scene still changes; the line reports a failure when the store did not keep the scene.
    SaveComponent* save = GameEntry::Save();
    if (!save || !save->Save(Constant::SaveDataConstant::GameSceneKey, scene)) {
      engine::LogWarning("console: the scene '" + scene + "' was not saved as the game scene");
      return false;
    }
  }
  return true;
}

// --- characteristics ---

std::string StatusCommand::HelpText() const {
  return "Status\n   add [statusname] [value]       : Add status value\n   less [statusname] [value]        "
         ": Less "
         "status value\n   set [statusname] [value]     : Set status value\n";
}

// Here the verb comes before the name: `status add courage 5`, or `status + courage 5` for short.
bool StatusCommand::OnCommand(const std::vector<std::string>& args) {
  if (args.size() < 4 || ConsoleLower(args[0]) != "status") return false;
  const std::string verb = ConsoleLower(args[1]);
  CharacteristicManager* manager = CharacteristicManager::Instance();
  CharacteristicCollection* collection = CharacteristicManager::Collection();
  // A missing collection and an unknown name both end as a null unit, so the one test below covers
  // them.
  CharacteristicUnit* unit = collection ? collection->FindUnitByName(args[2]) : nullptr;
  // A name the current collection does not have changes nothing, so the line must not read as a success.
  if (!unit) return false;
  // The amount is handed on as the typed text; nothing here checks that it is a number. `status -
  // courage 2` passes "2" to LessData, as the verb alone carries the sign.
  const engine::Value value{args[3]};
  if (verb == "add" || verb == "+")
    manager->AddData(unit, value);
  else if (verb == "less" || verb == "-")
    manager->LessData(unit, value);
  else if (verb == "set" || verb == "=")
    manager->SetData(unit, value);
  else
    return false;
  return true;
}

// --- endings ---

std::string EndingCommand::HelpText() const {
  return "Ending\n   complete [endingname]       : Complete Ending\n   add [endingname]        : add "
         "Ending\n   "
         "remove [endingname]     : remove Ending\n";
}

bool EndingCommand::OnCommand(const std::vector<std::string>& args) {
  if (args.size() < 2 || ConsoleLower(args[0]) != "ending") return false;
  EndingManager* endings = EndingManager::Instance();
  // Two words allow just `ending clearall`. With a word more, as in `ending clearall now`, the
  // line goes on to the named form, where "clearall" is no known verb and fails.
  if (args.size() == 2) {
    if (ConsoleLower(args[1]) != "clearall") return false;
    endings->CompleteEndings().clear();  // in memory only: the stored list is rewritten at the next save
    Print("Clear all Endings");
    return true;
  }
  const std::string verb = ConsoleLower(args[1]);
  const std::string& name = args[2];
  // Two spaces in a row produce an empty word: `ending  add x` arrives as "ending", "", "add", "x"
  // and stops here on its empty verb.
  if (engine::IsBlank(verb) || engine::IsBlank(name)) return false;
  if (verb != "complete" && verb != "add" && verb != "remove") return false;
  EndingConfig* config = FindAsset<EndingConfig>(name);
  // Both pointers are needed: the config is what the name finds, and its `ending` is what the
  // manager works on, dereferenced in the remove branch.
  if (!config || !config->ending) return false;
  // A list the store did not keep is reported as a failure, never as done.
  auto saveList = [endings] {
    SaveComponent* save = GameEntry::Save();
    if (save && save->Save(Constant::SaveDataConstant::GameEndingsKey, endings->CompleteEndingsRecords()))
      return true;
    engine::LogWarning("console: the list of reached endings was not saved");
    return false;
  };
  // This branch does not call saveList; add and remove do.
  if (verb == "complete") {
    endings->CompleteEnding(config->ending);
    Print(name + "-> Complete!");
  } else if (verb == "add") {
    // The list is changed first because saveList writes the manager's current records. When saving
    // fails, the line reports a failure but the ending stays added in memory; remove works the
    // same way.
    endings->AddEnding(config->ending);
    if (!saveList()) return false;
    Print(name + "-> Add!");
  } else {
    endings->RemoveEnding(*config->ending);
    if (!saveList()) return false;
    Print(name + "-> Remove!");
  }
  return true;
}

// --- items ---

std::string ItemCommand::HelpText() const {
  return "Item\n   get [itemname]       : Get item\n   drop [itemname]        : Drop Item\n";
}

bool ItemCommand::OnCommand(const std::vector<std::string>& args) {
  if (args.size() < 3 || ConsoleLower(args[0]) != "item") return false;
  const std::string verb = ConsoleLower(args[1]);
  // Settles the verb before the asset lookup, so that the else branch below can only mean "drop".
  if (verb != "get" && verb != "drop") return false;
  InventoryItem* item = FindAsset<InventoryItem>(args[2]);
  if (!item) return false;
  if (verb == "get") {
    InventoryManager::Instance()->AddItem(item);
    // Printed before the console adds its own result line. As the log is drawn newest first, the
    // Success line appears above this one.
    Print("Get Item -> " + args[2]);
  } else {
    InventoryManager::Instance()->ReduceItem(item);
    Print("Drop Item -> " + args[2]);
  }
  return true;
}
