/*
 * Registers GameUtility and binds its methods to the names that content calls them by. The texts
 * are the contract with content: a C++ method may be renamed freely, but changing its text here
 * cuts off the events and conditions that use it. A new method of the facade stays out of
 * content's reach until it gets a line here.
 */
#include "flow/utility/Register.h"

#include "engine/audio/source.h"
#include "engine/core/type.h"
#include "engine/render/virtual_camera.h"
#include "flow/utility/GameUtility.h"
#include "framework/archive/Archive.h"
#include "state/ending/Ending.h"
#include "state/overlay/Overlay.h"
#include "story/dialogue/Dialogue.h"

void RegisterUtilityTypes() {
  using engine::Types;
  using G = GameUtility;
  Types::Register<GameUtility>();
  Types::Method<G>("PlaySound", &G::PlaySound);
  // Both overloads share one name, and a plain &G::PlayMusic would be ambiguous, so each cast
  // picks one by its parameter list. Content tells them apart by their arguments: a clip alone, or
  // a clip with volume and loop.
  Types::Method<G>("PlayMusic", static_cast<void (G::*)(engine::AudioClipAsset*)>(&G::PlayMusic));
  Types::Method<G>("PlayMusic",
                   static_cast<void (G::*)(engine::AudioClipAsset*, float, bool)>(&G::PlayMusic));
  Types::Method<G>("StopMusic", &G::StopMusic);
  Types::Method<G>("PauseAllMusic", &G::PauseAllMusic);
  Types::Method<G>("ResumeAllMusic", &G::ResumeAllMusic);
  Types::Method<G>("CrashGame", &G::CrashGame);
  Types::Method<G>("ResetDefaultGameScene", &G::ResetDefaultGameScene);
  Types::Method<G>("ReloadGameScene", &G::ReloadGameScene);
  Types::Method<G>("SetGameScene", &G::SetGameScene);
  Types::Method<G>("ChangeScene", &G::ChangeScene);
  Types::Method<G>("ChangeAndSaveGameScene", &G::ChangeAndSaveGameScene);
  Types::Method<G>("PlayMetaDialogue", &G::PlayMetaDialogue);
  Types::Method<G>("SetInputManagerDisable", &G::SetInputManagerDisable);
  Types::Method<G>("SetCursorLockMode", &G::SetCursorLockMode);
  Types::Method<G>("WatchCamera", &G::WatchCamera);
  Types::Method<G>("LogoutUser", &G::LogoutUser);
  Types::Method<G>("Vibrate", &G::Vibrate);
  Types::Method<G>("OpenURL", &G::OpenURL);
  Types::Method<G>("Overlay", &G::Overlay);
  // These two return bool, which lets content use them as conditions and not only as event
  // targets.
  Types::Method<G>("HasEnding", &G::HasEnding);
  Types::Method<G>("HasArchive", &G::HasArchive);
  Types::Method<G>("OpenUIForm", &G::OpenUIForm);
  Types::Method<G>("CloseUIForm", &G::CloseUIForm);
  Types::Method<G>("CloseAllUIForms", &G::CloseAllUIForms);
  Types::Method<G>("GetIntData", &G::GetIntData);
  Types::Method<G>("GetFloatData", &G::GetFloatData);
  // Content has no "nothing" text: it reads an unsaved key as empty.
  Types::Method<G>("GetStringData", &G::StringDataText);
  Types::Method<G>("GetBoolData", &G::GetBoolData);
  Types::Method<G>("SaveIntData", &G::SaveIntData);
  Types::Method<G>("SaveFloatData", &G::SaveFloatData);
  Types::Method<G>("SaveStringData", &G::SaveStringData);
  Types::Method<G>("SaveBoolData", &G::SaveBoolData);
}
