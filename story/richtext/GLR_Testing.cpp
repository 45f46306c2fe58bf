/*
 * Hands a sample sentence to an animator at the start or on request, and latches so that it is
 * shown once. Update compares the sentence and the typewriter flag with last frame's copies and
 * releases the latch on a change.
 */
#include "story/richtext/GLR_Testing.h"

#include "engine/core/log.h"

void GLR_Testing::InitiateTest() {
  if (_testInitiated) return;
  GlyphraAnimator* animator = _glrAnimator.get();
  if (!animator) {
    engine::LogWarning("GLR_Testing on '" + name() + "': no animator is set");
    return;
  }
  animator->SetEnableTypewriterEffect(_useTypewriterEffect);
  animator->DisplaySentence(_sentence);
  _testInitiated = true;
}

void GLR_Testing::Start() {
  // Taking the copies here keeps the first Update from seeing a change and releasing a latch set
  // at the start.
  _lastSentence = _sentence;
  _lastTypewriterEffectValue = _useTypewriterEffect;
  if (_initiateOnStart) InitiateTest();
}

void GLR_Testing::Update() {
  if (_test && _glrAnimator) InitiateTest();
  if (_sentence != _lastSentence || _useTypewriterEffect != _lastTypewriterEffectValue) {
    _testInitiated = false;
    _test = false;
  }
  _lastSentence = _sentence;
  _lastTypewriterEffectValue = _useTypewriterEffect;
}

void GLR_Testing::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_glrAnimator", _glrAnimator);
  a("_initiateOnStart", _initiateOnStart);
  a("_useTypewriterEffect", _useTypewriterEffect);
  a("_sentence", _sentence);
}
