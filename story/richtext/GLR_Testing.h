// Feeds a sample sentence to the animator of a scene, so its tags and defaults can be tuned.
#pragma once

#include <string>

#include "engine/scene/object.h"
#include "story/richtext/GlyphraAnimator.h"

class GLR_Testing : public engine::Behaviour {
  ENGINE_TYPE(GLR_Testing, engine::Behaviour)
 public:
  engine::Ref<GlyphraAnimator> _glrAnimator;
  bool _initiateOnStart = false;
  bool _useTypewriterEffect = true;
  std::string _sentence =
      "You just made me <wave : 5, 0, -5, 1, 0, .01><b><color=orange><size=200%>look</b><color=white>"
      "<size=100%></wave> over there <size=200%>...<size=100%> and I saw a <jitter : 1, 3, 2, 1, 0, 0><b>"
      "<color=yellow><size=150%>SUPER <color=blue>SCARY</b><color=white></jitter>ghost!";

  bool Test() const { return _test; }
  void SetTest(bool value) { _test = value; }

  // Shows the sentence once; a change of the sentence or of the typewriter flag allows it again.
  void InitiateTest();

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  std::string _lastSentence;
  bool _lastTypewriterEffectValue = true;
  bool _testInitiated = false;
  bool _test = false;
};
