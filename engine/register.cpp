/*
 * Fills the type registry, core scene and asset types first and then subsystem by subsystem, and
 * ends by adding the interface and mesh loaders to the asset store, the one step here that works
 * on a store passed in.
 */
#include "engine/register.h"

#include "engine/animation/register.h"
#include "engine/data/asset.h"
#include "engine/navigation/register.h"
#include "engine/physics/register.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/scene_components.h"
#include "engine/scene/object.h"
#include "engine/textanim/register.h"
#include "engine/timeline/register.h"
#include "engine/ui/register.h"
#include "engine/ui/sprite.h"
#include "engine/video/video_texture.h"

namespace engine {

void RegisterEngineTypes() {
  Types::Register<Object>();
  Types::Register<Component>();
  Types::Register<Behaviour>();
  // What designers most often wire: switching an object or one component on and off.
  Types::Method("SetActive", &Object::SetActive);
  Types::Method("SetEnabled", &Component::SetEnabled);
  Types::Register<Asset>();
  Types::Register<Template>();
  Types::Register<TextAsset>();
  RegisterUiTypes();
  RegisterTextAnimTypes();
  RegisterVideoTypes();
  RegisterAnimationTypes();
  RegisterTimelineTypes();
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  RegisterPhysics2DTypes();
  RegisterSceneTypes();
  // Assets::Get() is looked up during this call, so the world meant to receive the loaders must
  // already be current.
  AddUiLoaders(Assets::Get());  // loaders belong to each world
  AddMeshLoaders(Assets::Get());
}

}  // namespace engine
