/*
 * Passes tips on to the OnTips listeners and answers reach tests from the look ray's last hit; the
 * ray is searched for again only when the cached one is gone.
 */
#include "world/interactive/InteractiveManager.h"

#include "engine/scene/world.h"
#include "world/interactive/InteractiveMouseRay.h"

InteractiveMouseRay* InteractiveManager::MouseRay() {
  InteractiveManager* m = Instance();
  if (!m->_mouseRay)
    m->_mouseRay =
        engine::Ref<InteractiveMouseRay>(engine::World::current().FindFirst<InteractiveMouseRay>());
  return m->_mouseRay.get();
}

void InteractiveManager::SetInteractiveTips(const std::string& info) { OnTips.Invoke(InteractiveTips(info)); }

void InteractiveManager::SetInteractiveTips(const InteractiveTips& tips) { OnTips.Invoke(tips); }

bool InteractiveManager::CanInteractiveDisntance(float pickDistance) const {
  InteractiveMouseRay* ray = MouseRay();
  if (!ray) return false;
  // A miss leaves distance 0, which passes for a positive reach, so InteractiveObject pairs this
  // with a test of the hit object.
  return ray->Hit().distance < pickDistance;
}
