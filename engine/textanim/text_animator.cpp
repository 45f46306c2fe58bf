#include "engine/textanim/text_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

constexpr double kEps = 1e-9;

}  // namespace

// With duration 1, characterDuration 0.3 and 8 characters, starts are 0.1 apart: the last begins
// at 0.7 and ends at 1. A single character starts at 0.
float TextAnimSequence::Progress(int index, int count, float elapsed) const {
  const float length = std::max(duration, 0.0f);
  const float window = std::clamp(characterDuration, 0.0f, length);
  const float start = count > 1 ? (length - window) * float(index) / float(count - 1) : 0.0f;
  // Without a window there is nothing to divide by, so the character jumps to its end value at its
  // start time.
  if (window <= 0.0f) return elapsed + kEps >= start ? 1.0f : 0.0f;
  return std::clamp((elapsed - start) / window, 0.0f, 1.0f);
}

void TextAnimSequence::Reflect(Archive& a) {
  a("property", property);
  a("from", from);
  a("to", to);
  a("duration", duration);
  a("characterDuration", characterDuration);
}

void TextAnimSlot::Reflect(Archive& a) {
  a("name", name);
  a("sequences", sequences);
}

Text* TextAnimator::label() const { return GetComponent<Text>(); }

void TextAnimator::Play(int index) {
  // Must run while written_ still describes the old animation's output, or those edits would be
  // taken as the new base.
  if (playing_) Restore();
  playingSequences_.clear();
  if (index >= 0 && index < slotCount()) {
    playingSequences_ = slots[size_t(index)].sequences;
  } else {
    LogWarning("text animation on '" + name() + "': no slot " + std::to_string(index) + " among " +
               std::to_string(slotCount()) + "; it finishes at once");
  }
  playing_ = true;
  startTime_ = world().time.time;
  base_.clear();
  written_.clear();
  // Nothing would ever run the late phase: finish now rather than leave a listener waiting.
  if (!isActiveAndEnabled()) Finish();
}

void TextAnimator::Stop() {
  if (!playing_) return;
  Restore();
  playing_ = false;
  playingSequences_.clear();
}

void TextAnimator::SetDuration(float seconds) {
  for (TextAnimSequence& s : playingSequences_) s.duration = seconds;
}

// Subtracting in double before narrowing keeps short intervals precise when game time is large.
float TextAnimator::elapsed() const { return playing_ ? float(world().time.time - startTime_) : 0.0f; }

float TextAnimator::length() const {
  float longest = 0.0f;
  for (const TextAnimSequence& s : playingSequences_) longest = std::max(longest, s.duration);
  return longest;
}

void TextAnimator::LateUpdate() {
  if (!playing_) return;
  const float t = elapsed();
  // Finish brings back the laid-out look, so a `to` value that differs from it is not held after
  // the end.
  if (t + kEps >= length()) {
    Finish();
    return;
  }
  Apply(t);
}

void TextAnimator::OnDisable() {
  // The late phase stops for a disabled component, so the event is raised here.
  if (playing_) Finish();
}

void TextAnimator::TakeBase() {
  Text* text = label();
  if (!text) return;
  std::vector<MeshInfo>& meshes = text->label().textInfo().meshInfo;
  // False after Play clears both copies or when the mesh count changes; the current meshes then
  // become the base.
  const bool ours = written_.size() == meshes.size() && base_.size() == meshes.size();
  base_.resize(meshes.size());
  for (size_t m = 0; m < meshes.size(); ++m) {
    MeshInfo& mesh = meshes[m];
    if (ours && mesh.vertices == written_[m].vertices && base_[m].vertices.size() == mesh.vertices.size())
      mesh.vertices = base_[m].vertices;
    else
      base_[m].vertices = mesh.vertices;
    // Colours are judged apart from positions, so a recolour by another writer becomes the new
    // base while the positions still revert.
    if (ours && mesh.colors32 == written_[m].colors && base_[m].colors.size() == mesh.colors32.size())
      mesh.colors32 = base_[m].colors;
    else
      base_[m].colors = mesh.colors32;
  }
}

void TextAnimator::Apply(float t) {
  Text* text = label();
  if (!text) return;
  TakeBase();
  TextInfo& info = text->label().textInfo();
  const int n = info.characterCount;
  for (const TextAnimSequence& seq : playingSequences_) {
    for (int i = 0; i < n; ++i) {
      const CharInfo& ci = info.characterInfo[size_t(i)];
      if (!ci.isVisible || ci.materialIndex < 0 || size_t(ci.materialIndex) >= info.meshInfo.size()) continue;
      MeshInfo& mesh = info.meshInfo[size_t(ci.materialIndex)];
      const size_t vi = size_t(ci.vertexIndex);
      if (ci.vertexIndex < 0 || vi + 4 > mesh.vertices.size()) continue;
      const glm::vec3 value = glm::mix(seq.from, seq.to, seq.Progress(i, n, t));
      switch (seq.property) {
        case TextAnimSequence::Property::Offset:
          for (size_t k = 0; k < 4; ++k) mesh.vertices[vi + k] += value;
          break;
        case TextAnimSequence::Property::Alpha: {
          const float f = std::clamp(value.x, 0.0f, 1.0f);
          for (size_t k = 0; k < 4 && vi + k < mesh.colors32.size(); ++k) {
            Color32& c = mesh.colors32[vi + k];
            c.a = uint8_t(std::lround(float(c.a) * f));
          }
          break;
        }
        case TextAnimSequence::Property::Scale: {
          glm::vec3 middle(0.0f);
          for (size_t k = 0; k < 4; ++k) middle += mesh.vertices[vi + k];
          middle *= 0.25f;
          for (size_t k = 0; k < 4; ++k)
            mesh.vertices[vi + k] = middle + (mesh.vertices[vi + k] - middle) * value.x;
          break;
        }
      }
    }
  }
  written_.resize(info.meshInfo.size());
  for (size_t m = 0; m < info.meshInfo.size(); ++m) {
    written_[m].vertices = info.meshInfo[m].vertices;
    written_[m].colors = info.meshInfo[m].colors32;
  }
  text->label().UpdateVertexData(kVertexAll);
}

void TextAnimator::Restore() {
  Text* text = label();
  // An empty written_ means nothing has been applied yet, so the meshes are left alone.
  if (text && !written_.empty()) {
    TakeBase();
    text->label().UpdateVertexData(kVertexAll);
  }
  base_.clear();
  written_.clear();
}

void TextAnimator::Finish() {
  Restore();
  playing_ = false;
  playingSequences_.clear();
  // Invoked last, so a listener can call Play without its new state being cleared here.
  onFinished.Invoke();
}

void TextAnimator::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("slots", slots);
}

}  // namespace engine
