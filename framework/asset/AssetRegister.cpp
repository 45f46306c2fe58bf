/*
 * Registers the three asset container types with the engine's type table in one call.
 */
#include "framework/asset/AssetRegister.h"

#include "framework/asset/AssetCollection.h"
#include "framework/asset/AssetDataBase.h"
#include "framework/asset/AssetManager.h"

void RegisterAssetTypes() {
  engine::Types::Register<AssetCollection>();
  engine::Types::Register<AssetDataBase>();
  engine::Types::Register<AssetManager>();
}
