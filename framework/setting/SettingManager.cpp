/*
 * Moves the settings record between the save store, memory and the engine; saving writes whatever
 * the record in memory holds at that moment.
 */
#include "framework/setting/SettingManager.h"

#include "engine/core/log.h"
#include "engine/render/quality.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/Vibration.h"

void SettingManager::SettingInit() {
  SaveComponent* save = GameEntry::Save();
  const char* key = Constant::SaveDataConstant::GameSettingKey;
  // With no save component, or no record under the key yet, the run starts from a default
  // GameSetting.
  setting = save && save->HasKey(key) ? save->Load<GameSetting>(key) : GameSetting{};
  Apply();
  // Fired after Apply, so handlers find the quality and vibration settings already in force.
  if (EventComponent* bus = GameEntry::Event())
    bus->Fire<GameSettingInitSuccessEventArgs>(GameSettingInitSuccessEventArgs());
}

void SettingManager::Apply() const {
  if (AudioComponent* audio = GameEntry::Audio()) audio->SetGlobalVolume(setting.globalVolume);
  engine::Quality::Get().level = setting.quality;
  Vibration::enable() = setting.useVibration;
}

void SettingManager::SaveSetting() {
  SaveComponent* save = GameEntry::Save();
  // A missing save component throws, while a failed write is only logged.
  if (!save) throw std::runtime_error("存储模块没有找到");
  if (!save->Save(Constant::SaveDataConstant::GameSettingKey, setting))
    engine::LogWarning("settings: the settings were not stored; they hold for this run only");
}
