// Shows a sentence with wave and jitter tags: builds the shown text, moves the tagged characters every
// frame and reveals the text letter by letter with longer pauses at dots.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "story/richtext/GLRTypes.h"
#include "story/richtext/GLR_Parser.h"

class GlyphraAnimator : public engine::Behaviour {
  ENGINE_TYPE(GlyphraAnimator, engine::Behaviour)
 public:
  // Designer values a tag's unset coefficients take, in the coefficients' order.
  float _defaultAmplitudeMultiplier_CurrCoord = 2.0f;
  float _default_X_FrequencyMultiplier_CurrCoord = 4.0f;
  float _default_Y_FrequencyMultiplier_CurrCoord = 4.0f;
  float _defaultAmplitudeMultiplier_PrevCoord = 1.0f;
  float _default_X_FrequencyMultiplier_PrevCoord = 0.05f;
  float _default_Y_FrequencyMultiplier_PrevCoord = 0.05f;

  bool EnableTypewriterEffect() const { return _enableTypewriteEffect; }
  void SetEnableTypewriterEffect(bool on) { _enableTypewriteEffect = on; }
  float LetterWaitTime() const { return _letterWaitTime; }
  void SetLetterWaitTime(float seconds) { _letterWaitTime = seconds; }
  float StopWaitTime() const { return _stopWaitTime; }
  void SetStopWaitTime(float seconds) { _stopWaitTime = seconds; }

  // Shows a sentence with its tags, replacing everything of the previous one.
  void DisplaySentence(std::string text);

  const std::vector<TextAnimation>& textAnimations() const { return _textAnimations; }
  const std::vector<TaggedText>& processedText() const { return _processedText; }
  const std::string& untaggedText() const { return _untaggedText; }
  bool revealing() const { return _reveal.running(); }

  // Moves the vertices of the closed ranges' visible characters.
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  float DefaultCoefficient(int index) const;
  // Adds a text run's reveal entries: one per dot (a pause) and one per piece between dots.
  void AddRevealEntries(const TaggedText& run);
  engine::Routine Reveal();

  std::vector<TextAnimation> _textAnimations;
  bool _enableTypewriteEffect = true;
  float _letterWaitTime = 0.05f;
  float _stopWaitTime = 0.5f;
  std::vector<TaggedText> _processedText;
  std::vector<TaggedText> _parsedText;
  engine::Ref<engine::Text> _textComponent;
  engine::Ref<GLR_Parser> _glrParser;
  std::string _untaggedText;
  engine::RoutineHandle _reveal;
};
