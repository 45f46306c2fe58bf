// The interaction kit's hub: the tips channel, the look ray's dispatch notices and the reach test.
#pragma once

#include <string>
#include <vector>

#include "engine/events/delegate.h"
#include "world/interactive/InteractiveHandlers.h"
#include "world/interactive/InteractiveTips.h"
#include "world/kit/KitSingleton.h"

class InteractiveMouseRay;

class InteractiveManager final : public KitSingleton<InteractiveManager> {
 public:
  engine::Multicast<const InteractiveTips&> OnTips;
  engine::Multicast<const std::vector<EnterHandler>&> Enters;
  engine::Multicast<const std::vector<ClickHandler>&> Clicks;
  engine::Multicast<const std::vector<ExitHandler>&> Exits;

  // The cached look ray, or the first live one of the loaded scenes (possibly nothing).
  static InteractiveMouseRay* MouseRay();

  void SetInteractiveTips(const std::string& info);
  void SetInteractiveTips(const InteractiveTips& tips);
  // Whether the look ray's last hit is nearer than `pickDistance`; false without a look ray.
  bool CanInteractiveDisntance(float pickDistance) const;

 private:
  engine::Ref<InteractiveMouseRay> _mouseRay;
};
