// The look of one statistic's bar: icon, value fill and background pictures with their colours.
#pragma once

#include <glm/glm.hpp>

#include "engine/data/asset.h"
#include "engine/ui/sprite.h"

// Plain data that CharacteristicUnitValueUI and the change labels read through the getters.
class CharacteristicUnitUIConfig : public engine::Asset {
  ENGINE_TYPE(CharacteristicUnitUIConfig, engine::Asset)
 public:
  engine::Ref<engine::Texture2D> icon;
  // All four components become 1, so each colour starts as opaque white.
  glm::vec4 iconColor{1.0f};
  engine::Ref<engine::Texture2D> valueTex;
  glm::vec4 valueColor{1.0f};
  engine::Ref<engine::Texture2D> backTex;
  glm::vec4 backColor{1.0f};

  // A picture may be unset, so callers test for null; the value display then keeps its present
  // sprite but still applies the colour.
  engine::Texture2D* Icon() const { return icon.get(); }
  glm::vec4 IconColor() const { return iconColor; }
  engine::Texture2D* ValueTexture2D() const { return valueTex.get(); }
  glm::vec4 ValueColor() const { return valueColor; }
  engine::Texture2D* BackTexture2D() const { return backTex.get(); }
  glm::vec4 BackColor() const { return backColor; }

  void Reflect(engine::Archive& a) override;
};
