// Base of the store wrapper's service modules, each a thin class over one service of the store SDK.
#pragma once

#include "engine/core/type.h"

class QVDModule : public engine::Entity {
  ENGINE_TYPE(QVDModule, engine::Entity)
 public:
  virtual void Init() {}
};
