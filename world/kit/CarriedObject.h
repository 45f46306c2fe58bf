// Whether the player carries an object now, for the parts that give way while something is held
// (the zoom returns to the normal view). The pick controller answers once it is in the scene; until it
// sets an answer, nothing is carried.
#pragma once

#include <functional>

class CarriedObject {
 public:
  using Answer = std::function<bool()>;

  // The current world's answer; an empty one means nothing is carried.
  static void SetAnswer(Answer answer);
  static bool IsHoldObject();
};
