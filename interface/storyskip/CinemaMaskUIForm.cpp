/*
 * Finds the scene's cinema mask and plays its fade states, so callers need no reference to it.
 * Both static calls go through one lookup, whose result is shared through a cache held by the
 * world.
 */
#include "interface/storyskip/CinemaMaskUIForm.h"

#include "engine/scene/world.h"

namespace {
struct CachedMask {
  engine::Ref<CinemaMaskUIForm> mask;
};
}  // namespace

CinemaMaskUIForm* CinemaMaskUIForm::CinemaMask() {
  engine::World& w = engine::world();
  CachedMask& cache = w.Static<CachedMask>();
  // The reference reads as empty once the mask is destroyed, which starts a new search; while no
  // mask exists, every call searches.
  if (!cache.mask) cache.mask = w.FindFirst<CinemaMaskUIForm>(true);
  return cache.mask.get();
}

void CinemaMaskUIForm::ShowCinemaMask() {
  CinemaMaskUIForm* mask = CinemaMask();
  if (engine::Animator* anim = mask ? mask->maskAnim.get() : nullptr) anim->Play(mask->fadeInAnimName);
}

void CinemaMaskUIForm::HideCinemaMask() {
  CinemaMaskUIForm* mask = CinemaMask();
  if (engine::Animator* anim = mask ? mask->maskAnim.get() : nullptr) anim->Play(mask->fadeOutAnimName);
}

void CinemaMaskUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("maskAnim", maskAnim);
  a("fadeInAnimName", fadeInAnimName);
  a("fadeOutAnimName", fadeOutAnimName);
}
