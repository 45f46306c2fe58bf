// For scene components that want to know that the character body ran into their object.
#pragma once

class ICharacterColliderHit {
 public:
  virtual ~ICharacterColliderHit() = default;
  virtual void OnCharacterColliderHit() = 0;
};
