// The scene-event facade: a designer asset whose operations content names as the targets of its wired
// events (and whose true-or-false ones as condition links), so scenes and stories reach the game flow,
// the managers and the save store without code of their own. No fields and no state: every call reads
// the live components and managers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/asset.h"

namespace engine {
class AudioClipAsset;
class VirtualCamera;
}  // namespace engine
class Dialogue;
class OverlayConfig;
class EndingConfig;
class ArchiveConfig;

class GameUtility final : public engine::Asset {
  ENGINE_TYPE(GameUtility, engine::Asset)
 public:
  // Sound and music.
  void PlaySound(engine::AudioClipAsset* clip);
  void PlayMusic(engine::AudioClipAsset* clip);  // full volume, looping
  void PlayMusic(engine::AudioClipAsset* clip, float volume, bool loop);
  void StopMusic(engine::AudioClipAsset* clip);
  void PauseAllMusic();
  void ResumeAllMusic();

  // Game flow. The first three act only under the in-game procedure and swallow what they throw.
  void CrashGame();
  void ResetDefaultGameScene();
  void ReloadGameScene();
  // Saves the name under "GameScene" when the build has that scene; a refusal is logged.
  void SetGameScene(const std::string& sceneName);
  // Changes to the scene-change procedure with only the next scene's name, so forms and music are
  // released before the load.
  void ChangeScene(const std::string& sceneName);
  void ChangeAndSaveGameScene(const std::string& sceneName);

  // Story, player and camera.
  void PlayMetaDialogue(Dialogue* dialogue);
  void SetInputManagerDisable(bool disable);
  void SetCursorLockMode(int index);  // 0 free, 1 locked to the centre, 2 confined to the window
  void WatchCamera(engine::VirtualCamera* camera, float time);

  // Platform.
  void LogoutUser();  // not awaited
  void Vibrate(int millionSecond);
  void OpenURL(const std::string& url);

  // Overlays and records. Reached endings and achievements match by their filtered names, so records
  // restored from the store count too.
  void Overlay(OverlayConfig* overlayConfig);
  bool HasEnding(EndingConfig* endingConfig);
  bool HasArchive(ArchiveConfig* archiveConfig);

  // Forms.
  void OpenUIForm(const std::string& uiFormName);
  void CloseUIForm(const std::string& uiFormName);
  void CloseAllUIForms();

  // Saved keys, in the same store as every other key; a key never saved reads as the type's default,
  // and a text as nothing.
  int GetIntData(const std::string& key);
  float GetFloatData(const std::string& key);
  std::optional<std::string> GetStringData(const std::string& key);
  bool GetBoolData(const std::string& key);
  void SaveIntData(const std::string& key, int value);
  void SaveFloatData(const std::string& key, float value);
  void SaveStringData(const std::string& key, const std::string& value);
  void SaveBoolData(const std::string& key, bool value);

  // What content gets of GetStringData: the text, empty for nothing.
  std::string StringDataText(const std::string& key);

  void Reflect(engine::Archive& a) override { engine::Asset::Reflect(a); }
};
