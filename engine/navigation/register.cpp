#include "engine/navigation/register.h"

#include "engine/navigation/agent.h"
#include "engine/navigation/obstacle.h"
#include "engine/navigation/surface.h"

namespace engine {

void RegisterNavigationTypes() {
  Types::Register<NavMeshSurface>();
  Types::Register<NavMeshAgent>();
  Types::Register<NavMeshObstacle>();
  // A script or designer event rebakes after moving walls; agents stop and go on without it.
  Types::Method<NavMeshSurface>("Bake", &NavMeshSurface::Bake);
  Types::Method<NavMeshAgent>("SetIsStopped", &NavMeshAgent::SetIsStopped);
  Types::Method<NavMeshAgent>("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
