/*
 * Registers Animator and the methods callable by name through the type registry.
 */
#include "engine/animation/register.h"

#include "engine/animation/animator.h"

namespace engine {

void RegisterAnimationTypes() {
  Types::Register<Animator>();
  Types::Method<Animator>("Play", &Animator::Play);
  // The cast picks the overload taking a name; SetTrigger also has one taking a hash, so its bare
  // address would be ambiguous. The same holds for the three below.
  Types::Method<Animator>("SetTrigger",
                          static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
  Types::Method<Animator>("ResetTrigger",
                          static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
  Types::Method<Animator>("SetBool",
                          static_cast<void (Animator::*)(const std::string&, bool)>(&Animator::SetBool));
  Types::Method<Animator>("SetFloat",
                          static_cast<void (Animator::*)(const std::string&, float)>(&Animator::SetFloat));
}

}  // namespace engine
