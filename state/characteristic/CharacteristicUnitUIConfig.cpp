/*
 * Stores the six look fields under the names that content files use for them.
 */
#include "state/characteristic/CharacteristicUnitUIConfig.h"

void CharacteristicUnitUIConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("icon", icon);
  a("iconColor", iconColor);
  a("valueTex", valueTex);
  a("valueColor", valueColor);
  a("backTex", backTex);
  a("backColor", backColor);
}
