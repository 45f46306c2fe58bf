/*
 * Registers the text animator with the type registry and binds its Play, Stop and SetDuration
 * methods by name.
 */
#include "engine/textanim/register.h"

#include "engine/textanim/text_animator.h"

namespace engine {

void RegisterTextAnimTypes() {
  Types::Register<TextAnimator>();
  Types::Method<TextAnimator>("Play", &TextAnimator::Play);
  Types::Method<TextAnimator>("Stop", &TextAnimator::Stop);
  Types::Method<TextAnimator>("SetDuration", &TextAnimator::SetDuration);
}

}  // namespace engine
