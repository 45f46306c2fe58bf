// Text animations of a label: slots of per-character sequences (offset, alpha, scale) played over game time.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/data/archive.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "engine/text/color32.h"

namespace engine {

class Text;

// One property moved from `from` to `to` over the characters of a label. Character i of n starts at
// (duration - window) * i / (n - 1) and takes the window, min(characterDuration, duration), so the
// last character arrives when the sequence ends.
struct TextAnimSequence {
  enum class Property { Offset = 0, Alpha = 1, Scale = 2 };

  Property property = Property::Alpha;
  glm::vec3 from{0.0f};  // Alpha and Scale read x: alpha multiplies the laid-out alpha, scale is about the
                         // glyph's middle
  glm::vec3 to{1.0f};
  float duration = 1.0f;           // seconds of game time for the whole label
  float characterDuration = 0.3f;  // seconds one character takes

  // How far character `index` of `count` is at `elapsed` seconds, 0..1.
  float Progress(int index, int count, float elapsed) const;
  void Reflect(Archive& a);
};
ENGINE_ENUM_VALUES(TextAnimSequence::Property, Offset, Alpha, Scale)

struct TextAnimSlot {
  std::string name;
  std::vector<TextAnimSequence> sequences;
  void Reflect(Archive& a);
};

// Sits beside a Text component. It writes the label's meshes in the late phase, after the frame's
// other writers (which run in the main phase), starting each frame from the laid-out look.
// Every Play ends in exactly one finished event unless Stop or another Play cancels it: when its
// longest sequence has run, on the next late phase when there is nothing to play (no such slot,
// no sequences, no text), or at once when the component cannot run (inactive, disabled).
class TextAnimator final : public Behaviour {
  ENGINE_TYPE(TextAnimator, Behaviour)
 public:
  std::vector<TextAnimSlot> slots;
  Multicast<> onFinished;

  int slotCount() const { return int(slots.size()); }
  // Plays a copy of slot `index` from its start, replacing what was playing (which then never finishes).
  void Play(int index);
  // Cancels the playing animation without its finished event; the label shows its laid-out look.
  void Stop();
  bool isPlaying() const { return playing_; }
  // The playing copies; a change of their durations takes effect at once.
  std::vector<TextAnimSequence>& playingSequences() { return playingSequences_; }
  // Gives every playing sequence this duration.
  void SetDuration(float seconds);
  // Game seconds since Play.
  float elapsed() const;
  // The longest playing sequence's duration (0 without sequences).
  float length() const;

  void LateUpdate() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  struct MeshCopy {
    std::vector<glm::vec3> vertices;
    std::vector<Color32> colors;
  };
  Text* label() const;
  // Takes the meshes as they are now as the look to animate from, unless they still hold what this
  // component wrote last (then the look saved before that write comes back).
  void TakeBase();
  void Apply(float elapsed);
  void Restore();
  void Finish();

  bool playing_ = false;
  double startTime_ = 0.0;
  std::vector<TextAnimSequence> playingSequences_;
  std::vector<MeshCopy> base_;
  std::vector<MeshCopy> written_;
};

}  // namespace engine
