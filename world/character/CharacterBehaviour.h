// The empty base of the character's parts, so content and code can find them as one kind.
#pragma once

#include "engine/scene/object.h"

class CharacterBehaviour : public engine::Behaviour {
  ENGINE_TYPE(CharacterBehaviour, engine::Behaviour)
};
