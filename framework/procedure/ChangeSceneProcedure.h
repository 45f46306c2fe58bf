// Scene changes: releases forms and music as asked, loads the scene, routes by its name.
#pragma once

#include <string>

#include "framework/procedure/ProcedureBase.h"

class ChangeSceneProcedure : public ProcedureBase {
  ENGINE_TYPE(ChangeSceneProcedure, ProcedureBase)
 public:
  // Keys of the owner a change to this procedure carries.
  inline static const std::string NextSceneDataKey = "NextSceneName";              // string
  inline static const std::string KeepUIFormKey = "KeepUIForm";                    // bool
  inline static const std::string KeepBackgroundMusicKey = "KeepBackgroundMusic";  // bool
};
