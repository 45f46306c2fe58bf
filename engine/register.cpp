#include "engine/register.h"

#include "engine/data/asset.h"
#include "engine/scene/object.h"

namespace engine {

void RegisterEngineTypes() {
  Types::Register<Object>();
  Types::Register<Component>();
  Types::Register<Behaviour>();
  Types::Register<Asset>();
  Types::Register<Template>();
  Types::Register<TextAsset>();
}

}  // namespace engine
