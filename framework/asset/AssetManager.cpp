/*
 * Archives the base's state first, then the list of collections.
 */
#include "framework/asset/AssetManager.h"

void AssetManager::Reflect(engine::Archive& a) {
  KitHostedSingleton<AssetManager>::Reflect(a);
  a("collections", collections);
}
