// What the screens below the services ask of the advertising gate. The services' advert manager answers;
// the screens find it here, so they never name it.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"

enum class AdType { RewardVideo = 0, Native = 1 };

class Adverts {
 public:
  // Whether an advert of that kind can be shown now; asks for one to be prepared as a side effect.
  virtual bool CouldShowAd(AdType type) = 0;
  virtual void ShowAd(AdType type) = 0;
  // Raised once per earned reward; callers add and remove their own handlers.
  virtual engine::Multicast<>& RewardEvent() = 0;
  // Raised when a rewarded video fails to show or is closed before its reward.
  virtual engine::Multicast<>& NoRewardEvent() = 0;
  // The component behind the gate: a reference to it says whether the gate still lives.
  virtual engine::Behaviour& Host() = 0;

  // How the gate is found; set where the services' types are registered.
  struct Finders {
    Adverts* (*instance)() = nullptr;  // made on first use
    Adverts* (*existing)() = nullptr;  // the live one, inactive included; never made
  };
  static void SetFinders(Finders finders);
  // The gate, made on first use; nothing when the game has no services.
  static Adverts* Instance();
  // The gate when one lives; none is made for the asking.
  static Adverts* Existing();

 protected:
  ~Adverts() = default;
};
