// What the meta dialogue asks of the text box that shows its lines.
#pragma once

#include <functional>

#include "engine/scene/object.h"
#include "story/dialogue/Dialogue.h"

class DialogueUIBehaviour : public engine::Behaviour {
  ENGINE_TYPE(DialogueUIBehaviour, engine::Behaviour)
 public:
  // The dialogue ended after its last line.
  virtual void OnComplete() = 0;
  // Show a line; call `onComplete` once it has been up long enough.
  virtual void OnSpeak(const Sentence& sentence, std::function<void()> onComplete) = 0;
  // The dialogue was cut off.
  virtual void OnStop() = 0;
};
