// Designer numbers of an enemy's chase and flinch.
#pragma once

#include "engine/data/archive.h"
#include "engine/data/asset.h"

class AIAgentConfig final : public engine::Asset {
  ENGINE_TYPE(AIAgentConfig, engine::Asset)
 public:
  float maxChaseInvertTime = 1.0f;  // seconds between path updates
  float maxDistance = 1.0f;         // how far the player moves off the destination before a new path
  float hitWaitTime = 0.5f;         // seconds of flinching

  void Reflect(engine::Archive& a) override {
    engine::Asset::Reflect(a);
    a("maxChaseInvertTime", maxChaseInvertTime);
    a("maxDistance", maxDistance);
    a("hitWaitTime", hitWaitTime);
  }
};
