// Scene changes: releases forms and music as asked, loads the scene, routes by its name.
#pragma once

#include <string>

#include "framework/constant/Constant.h"
#include "framework/event/EventArgs.h"
#include "framework/procedure/ProcedureBase.h"

class ChangeSceneProcedure : public ProcedureBase {
  ENGINE_TYPE(ChangeSceneProcedure, ProcedureBase)
 public:
  // Keys of the owner a change to this procedure carries.
  inline static const std::string NextSceneDataKey = "NextSceneName";              // string
  inline static const std::string KeepUIFormKey = "KeepUIForm";                    // bool
  inline static const std::string KeepBackgroundMusicKey = "KeepBackgroundMusic";  // bool

  inline static const std::string gameEntryKeyWord = Constant::SceneConstant::GameEntryKey;
  inline static const std::string mainMenuKeyWord = Constant::SceneConstant::MainMenuKey;

  ProcedureOwnerPtr owner;
  std::string loadSceneName;  // the scene being loaded

  // Schedules the release one frame later and starts loading at once (the scene's pack first).
  void OnEnter(const ProcedureOwnerPtr& owner) override;
  void OnLeave(const ProcedureOwnerPtr& owner) override;

  // The pack path of a scene: "scenes/" + its name in lower case.
  static std::string BundlePath(const std::string& sceneName);

  // Bus handlers.
  void OnLoadSceneSuccess(EventArgs& e);  // routes by the exact scene name
  void OnLoadSceneFailure(
      EventArgs& e);  // a game scene that cannot load: back to the main menu, which says so
  void OnAssetBundleLoadSuccess(EventArgs& e);

 private:
  void LoadScene();
};
