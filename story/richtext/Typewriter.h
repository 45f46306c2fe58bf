// A self-contained letter-by-letter reveal for any rich-text label, plain or with a fade over a window of
// characters.
#pragma once

#include <cstdint>
#include <string>

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "story/richtext/GLRTypes.h"

class Typewriter : public engine::Behaviour {
  ENGINE_TYPE(Typewriter, engine::Behaviour)
 public:
  using OutputEnd = engine::Delegate<void(TypewriterState)>;

  // Characters per second; setting it completes a running output.
  uint8_t OutputSpeed() const { return _outputSpeed; }
  void SetOutputSpeed(uint8_t speed);
  // Characters fading in at once (0: no fade); setting it completes a running output.
  uint8_t FadeRange() const { return _fadeRange; }
  void SetFadeRange(uint8_t range);
  TypewriterState State() const { return _state; }

  // Puts the text on the label and reveals it; a running output ends first with Interrupted.
  void OutputText(std::string text, OutputEnd onOutputEnd = OutputEnd());
  // Shows everything at once and ends the running output with Completed.
  void CompleteOutput();

  void Awake() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine PlainOutput();
  engine::Routine FadingOutput();
  void OnOutputEnd(bool showAll);
  void BeginOutput(engine::Routine routine);

  uint8_t _outputSpeed = 20;
  uint8_t _fadeRange = 10;
  engine::RoutineHandle _outputCoroutine;
  OutputEnd _outputEndCallback;
  engine::Ref<engine::Text> _textComponent;
  TypewriterState _state = TypewriterState::Completed;
};
