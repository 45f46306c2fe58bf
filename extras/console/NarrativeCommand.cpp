/*
 * Plays a story graph from a typed line such as "narrative skip intro": the third word is looked
 * up by name in the console's database, and false comes back whenever nothing was played.
 */
#include "extras/console/NarrativeCommand.h"

#include "extras/console/ConsoleTerminal.h"
#include "framework/asset/AssetDataBase.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeManager.h"

std::string NarrativeCommand::HelpText() const {
  return "Narrative\n   skip [nodename]       : skip to node\n";
}

bool NarrativeCommand::OnCommand(const std::vector<std::string>& args) {
  // The size test comes first so the indexing is valid. Only the two keywords ignore letter case;
  // words after the third are ignored.
  if (args.size() < 3 || ConsoleLower(args[0]) != "narrative" || ConsoleLower(args[1]) != "skip")
    return false;
  AssetDataBase* assets = ConsoleTerminal::DataBase();
  NarrativeGraph* graph = assets ? assets->GetAssetByName<NarrativeGraph>(args[2]) : nullptr;
  if (!graph) return false;
  NarrativeManager::Instance()->PlayNarrative(graph);
  ConsoleTerminal::PushLog("skip to -> " + args[2]);
  return true;
}
