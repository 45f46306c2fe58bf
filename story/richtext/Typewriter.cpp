/*
 * Reveals a label's text over time in a routine, either by raising the visible character limit or
 * by fading vertex alpha across a moving window. OutputText ends a running output, sets the text
 * and starts one of the two routines. Each way of ending sets _state first and then calls
 * OnOutputEnd, which passes that state to the callback. The callback may start another output, so
 * the handle and the stored callback are cleared before it runs.
 */
#include "story/richtext/Typewriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/world.h"

namespace {

// Frame times add up in float: allow for the rounding of a sum that should reach the interval exactly.
constexpr double kSlack = 1e-5;

// Seconds per character; a speed of 0 never reaches the next character.
double IntervalFor(uint8_t speed) {
  // A speed of 20 gives 0.05 seconds. With infinity the fade's timer / interval is simply 0.
  return speed > 0 ? 1.0 / double(speed) : std::numeric_limits<double>::infinity();
}

}  // namespace

void Typewriter::Awake() { _textComponent = GetComponent<engine::Text>(); }

void Typewriter::SetOutputSpeed(uint8_t speed) {
  _outputSpeed = speed;
  CompleteOutput();
}

void Typewriter::SetFadeRange(uint8_t range) {
  _fadeRange = range;
  CompleteOutput();
}

void Typewriter::BeginOutput(engine::Routine routine) {
  engine::RoutineHandle h = StartRoutine(std::move(routine));
  // An output that ended at once has already been forgotten (and its callback may have started another).
  if (h.running()) _outputCoroutine = h;
}

void Typewriter::OutputText(std::string text, OutputEnd onOutputEnd) {
  if (_outputCoroutine.running()) {
    StopRoutine(_outputCoroutine);
    _state = TypewriterState::Interrupted;
    // The old text is not shown whole, because the label is about to receive the new one.
    OnOutputEnd(false);
  }
  if (engine::Text* label = _textComponent.get()) label->SetText(std::move(text));
  _outputEndCallback = std::move(onOutputEnd);
  // With the component inactive no routine is started: the text appears whole and the callback
  // gets Completed at once.
  if (!isActiveAndEnabled()) {
    _state = TypewriterState::Completed;
    OnOutputEnd(true);
    return;
  }
  BeginOutput(_fadeRange > 0 ? FadingOutput() : PlainOutput());
}

void Typewriter::CompleteOutput() {
  // Makes the call do nothing when no output is running, so the setters can call it at any time.
  if (_state != TypewriterState::Outputting) return;
  _state = TypewriterState::Completed;
  StopRoutine(_outputCoroutine);
  OnOutputEnd(true);
}

void Typewriter::OnDisable() {
  if (_state != TypewriterState::Outputting) return;
  _state = TypewriterState::Interrupted;
  StopRoutine(_outputCoroutine);
  // The state is Interrupted, yet the whole text is shown, so disabling does not leave it half
  // revealed.
  OnOutputEnd(true);
}

void Typewriter::OnOutputEnd(bool showAll) {
  _outputCoroutine = engine::RoutineHandle();
  if (showAll) {
    if (engine::Text* label = _textComponent.get()) {
      engine::TextLabel& l = label->label();
      l.SetMaxVisibleCharacters(l.textInfo().characterCount);
      l.ForceMeshUpdate();  // every character back at its laid-out colour, fully opaque
    }
  }
  if (_outputEndCallback) {
    // Moved to a local and emptied first, so a callback that calls OutputText can store its own
    // without losing it here.
    OutputEnd callback = std::move(_outputEndCallback);
    _outputEndCallback = OutputEnd();
    if (callback.alive()) callback(_state);
  }
}

engine::Routine Typewriter::PlainOutput() {
  _state = TypewriterState::Outputting;
  const double interval = IntervalFor(_outputSpeed);
  double timer = 0.0;
  if (engine::Text* label = _textComponent.get()) {
    label->label().SetMaxVisibleCharacters(1);
    label->label().ForceMeshUpdate();
  }
  for (;;) {
    engine::Text* label = _textComponent.get();
    // Tested before the first wait, so a text of no more than one character ends at once.
    if (!label || label->label().maxVisibleCharacters() >= label->label().textInfo().characterCount) {
      _state = TypewriterState::Completed;
      OnOutputEnd(false);
      co_return;
    }
    co_await engine::NextFrame();
    timer += engine::time().deltaTime;
    if (timer + kSlack >= interval) {
      // Time beyond the interval is dropped, so a frame shows at most one new character. At 60
      // frames per second and speed 20 a character takes three frames.
      timer = 0.0;
      if (engine::Text* l = _textComponent.get())
        l->label().SetMaxVisibleCharacters(l->label().maxVisibleCharacters() + 1);
    }
  }
}

engine::Routine Typewriter::FadingOutput() {
  _state = TypewriterState::Outputting;
  engine::Text* label = _textComponent.get();
  const int count = label ? label->label().textInfo().characterCount : 0;
  if (label) {
    // The fade lifts the limit for the whole text and hides characters by alpha alone.
    label->label().SetMaxVisibleCharacters(count);
    label->label().ForceMeshUpdate();
  }
  if (count == 0) {
    _state = TypewriterState::Completed;
    OnOutputEnd(false);
    co_return;
  }
  {
    engine::TextInfo& info = label->label().textInfo();
    for (const engine::CharInfo& ci : info.characterInfo) {
      if (!ci.isVisible) continue;
      auto& colors = info.meshInfo[size_t(ci.materialIndex)].colors32;
      for (size_t k = 0; k < 4; ++k) colors[size_t(ci.vertexIndex) + k].a = 0;
    }
    label->label().UpdateVertexData(engine::kVertexColors);
  }
  const double interval = IntervalFor(_outputSpeed);
  const int range = _fadeRange;
  int head = 0;
  double timer = 0.0;
  while (_state == TypewriterState::Outputting) {
    co_await engine::NextFrame();
    // Fetched again after the wait; if the label is gone, the output ends as Completed.
    label = _textComponent.get();
    if (!label) {
      _state = TypewriterState::Completed;
      OnOutputEnd(false);
      co_return;
    }
    timer += engine::time().deltaTime;
    engine::TextInfo& info = label->label().textInfo();
    bool opaque = true;
    // Covers the newest character, head, and up to range - 1 characters before it.
    for (int j = head; j >= std::max(0, head - range + 1) && j < int(info.characterInfo.size()); --j) {
      const engine::CharInfo& ci = info.characterInfo[size_t(j)];
      if (!ci.isVisible) continue;
      // With a range of 10 and half an interval elapsed, the head is at 0.5 / 10 * 255, alpha 12,
      // and the character four before it at 4.5 / 10 * 255, alpha 114.
      const double level = (timer / interval + double(head - j)) / double(range) * 255.0;
      const int alpha = int(std::clamp(level + kSlack, 0.0, 255.0));
      if (alpha < 255) opaque = false;
      auto& colors = info.meshInfo[size_t(ci.materialIndex)].colors32;
      for (size_t k = 0; k < 4; ++k) colors[size_t(ci.vertexIndex) + k].a = uint8_t(alpha);
    }
    label->label().UpdateVertexData(engine::kVertexColors);
    // Tested after the alphas are written, so a character gets its last, full step before it
    // leaves the window.
    if (timer + kSlack >= interval) {
      // On the last character the timer is no longer reset and keeps growing until the whole
      // window is opaque: ten intervals for a range of 10, or 0.5 seconds at speed 20.
      if (head < count - 1) {
        timer = 0.0;
        ++head;
      } else if (opaque) {
        _state = TypewriterState::Completed;
        OnOutputEnd(false);
        co_return;
      }
    }
  }
}

void Typewriter::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_outputSpeed", _outputSpeed);
  a("_fadeRange", _fadeRange);
}
