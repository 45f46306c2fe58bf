/*
 * Compares progress totals with a threshold and writes the scene that play starts from. The ending
 * and archive checks count the managers' completed lists, while the advert check reads a stored
 * number. Saving a scene passes three checks in turn, and each refusal leaves the stored name
 * unchanged.
 */
#include "flow/data/DataUtility.h"

#include "engine/core/log.h"
#include "flow/progress/ProgressManager.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/scene/SceneComponent.h"
#include "state/ability/AbilityManager.h"
#include "state/ending/EndingManager.h"

using Keys = Constant::SaveDataConstant;

bool DataUtility::EndingCountMoreOrEqualThan(int count) {
  // The size is unsigned; without the signed cast a count of -1 would turn into a huge number and
  // the test would fail instead of hold.
  return static_cast<long long>(EndingManager::Instance()->CompleteEndings().size()) >= count;
}

bool DataUtility::ArchiveCountMoreOrEqualThan(int count) {
  return static_cast<long long>(ArchiveManager::Instance()->CompleteArchives().size()) >= count;
}

bool DataUtility::WatchAdsCountMoreOrEqualThan(int count) {
  SaveComponent* save = GameEntry::Save();
  // The key is tested before Load, so a missing counter acts as 0: a count of 0 holds, 1 does not.
  if (!save || !save->HasKey(Keys::WatchAdsCountKey)) return count <= 0;
  return save->Load<int>(Keys::WatchAdsCountKey) >= count;
}

bool DataUtility::IsAbilityUnlocked(std::string abilityName) {
  return AbilityManager::Instance()->IsUnlocked(abilityName);
}

void DataUtility::SaveMainGameScene(std::string saveMainGameGameScene) {
  SaveComponent* save = GameEntry::Save();
  if (!save) {
    engine::LogWarning("DataUtility: no save store; the game scene '" + saveMainGameGameScene +
                       "' is not saved");
    return;
  }
  SceneComponent* scenes = GameEntry::Scene();
  if (!scenes) {
    engine::LogWarning("DataUtility: no scene component to check '" + saveMainGameGameScene +
                       "'; the game scene stays");
    return;
  }
  // Checked before writing, so a misspelt name keeps the last good scene.
  if (!scenes->HasScene(saveMainGameGameScene)) {
    engine::LogWarning("DataUtility: the build has no scene '" + saveMainGameGameScene +
                       "'; the game scene stays");
    return;
  }
  if (!save->Save(Keys::GameSceneKey, saveMainGameGameScene))
    engine::LogWarning("DataUtility: the game scene '" + saveMainGameGameScene + "' was not stored");
}

void DataUtility::AddMaxProgressCount() { ProgressManager::Instance()->AddMaxProgressCount(); }
