/*
 * Finds the name GetAssetByName compares with, whichever kind of entity is listed.
 */
#include "framework/asset/AssetDataBase.h"

#include "engine/scene/object.h"

std::string_view AssetDataBase::NameOf(const engine::Entity& e) {
  if (auto* asset = engine::Cast<engine::Asset>(&e)) return asset->name;
  if (auto* object = engine::Cast<engine::Object>(&e)) return object->name;
  if (auto* component = engine::Cast<engine::Component>(&e)) return component->object().name;
  // Any other kind gets an empty name, so only a search for an empty name could match it.
  return {};
}

void AssetDataBase::Reflect(engine::Archive& a) {
  engine::Asset::Reflect(a);
  a("assets", assets);
}
