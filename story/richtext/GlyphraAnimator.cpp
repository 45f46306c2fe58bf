/*
 * Turns one tagged sentence into three results: the text for the label, the character ranges to
 * animate and the list of reveal steps. DisplaySentence builds them in one pass over the parser's
 * entries, then starts Reveal, a routine that raises the label's visible character count step by
 * step. Update runs apart from it and moves the vertices of the ranges, whether or not the reveal
 * has ended. Both reach the label through _textComponent and leave it alone when that is null.
 */
#include "story/richtext/GlyphraAnimator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"

namespace {

int Length(const std::string& text) { return int(engine::CountCodePoints(text)); }

}  // namespace

// The index order has to match the order operator[] uses for a range's coefficients, as
// DisplaySentence fills them slot by slot. Index 5 takes the default branch.
float GlyphraAnimator::DefaultCoefficient(int index) const {
  switch (index) {
    case 0:
      return _defaultAmplitudeMultiplier_CurrCoord;
    case 1:
      return _default_X_FrequencyMultiplier_CurrCoord;
    case 2:
      return _default_Y_FrequencyMultiplier_CurrCoord;
    case 3:
      return _defaultAmplitudeMultiplier_PrevCoord;
    case 4:
      return _default_X_FrequencyMultiplier_PrevCoord;
    default:
      return _default_Y_FrequencyMultiplier_PrevCoord;
  }
}

// Splits the run at its dots: "Hi. Yo" becomes the text "Hi", a pause "." and the text " Yo",
// while "..." becomes three pauses. Scanning byte by byte works because a '.' byte never occurs
// inside a longer UTF-8 character.
void GlyphraAnimator::AddRevealEntries(const TaggedText& run) {
  if (run.Text.find('.') == std::string::npos) {
    _processedText.push_back(run);
    return;
  }
  // Every character gets a step of its own, so the reveal always ends with the whole run shown
  // ("3.5", "a.b" and "..." included); each dot waits the longer stop time.
  const auto piece = [&](std::string text) {
    TaggedText entry = run;
    entry.Tag = Tag::Text;
    entry.Text = std::move(text);
    _processedText.push_back(std::move(entry));
  };
  std::string current;
  for (char c : run.Text) {
    if (c != '.') {
      current += c;
      continue;
    }
    if (!current.empty()) piece(std::move(current));
    current.clear();
    TaggedText pause = run;
    pause.Tag = Tag::Pause;
    pause.Text.assign(1, '.');  // (assigning a literal trips a false -Wrestrict in g++ 12 -O3)
    _processedText.push_back(std::move(pause));
  }
  if (!current.empty()) piece(std::move(current));
}

void GlyphraAnimator::DisplaySentence(std::string text) {
  // The old routine has to stop first: it walks _processedText, which is emptied and refilled
  // below.
  if (_reveal.running()) StopRoutine(_reveal);
  _reveal = engine::RoutineHandle();
  _textAnimations.clear();
  _processedText.clear();
  _parsedText.clear();
  _untaggedText.clear();

  _textComponent = GetComponent<engine::Text>();
  if (_textComponent)
    _textComponent->SetText(text);
  else
    engine::LogWarning("GlyphraAnimator on '" + name() +
                       "': no text label on the object; the sentence is empty");
  _glrParser = GetComponent<GLR_Parser>();
  if (_glrParser) {
    _glrParser->Parse();
    _parsedText = _glrParser->ParsedText;
  } else {
    engine::LogWarning("GlyphraAnimator on '" + name() +
                       "': no GLR_Parser on the object; the sentence is empty");
  }

  // Counts only the characters of text entries, so tags do not shift the ranges. A wave opened
  // after "ab" and closed after the next "cd" gets start 2 and end 4, the end being exclusive.
  int k = 0;
  // A range still open when the entries run out is dropped, since only a closing tag stores it.
  std::optional<TextAnimation> open;
  for (const TaggedText& entry : _parsedText) {
    if (entry.Tag == Tag::Text) {
      _untaggedText += entry.Text;
      AddRevealEntries(entry);
      k += Length(entry.Text);
      continue;
    }
    if (entry.Tag != Tag::GLRCommand) continue;
    switch (entry.Codeword) {
      // The tag goes back into the text in its brackets for the label to interpret, and k stays as
      // it is.
      case Codewords::built_in:
        _untaggedText += '<';
        _untaggedText += entry.Text;
        _untaggedText += '>';
        _processedText.push_back(entry);
        break;
      case Codewords::wave:
      case Codewords::jitter: {
        TextAnimation range;
        range.AnimationType = entry.Codeword == Codewords::wave ? AnimationType::Wave : AnimationType::Jitter;
        range.StartIndex = k;
        for (int j = 0; j < Coefficients::kCount; ++j)
          range[j] = entry[j] == GLR_Parser::DefaultValue ? DefaultCoefficient(j) : entry[j];
        open = range;  // an open range is replaced without being kept
        break;
      }
      case Codewords::_wave:
      case Codewords::_jitter:
        if (!open) {
          engine::LogWarning("GlyphraAnimator on '" + name() + "': <" + entry.Text +
                             "> closes no open wave or jitter; it is ignored");
          break;
        }
        open->EndIndex = k;
        _textAnimations.push_back(*open);
        open.reset();
        break;
      case Codewords::none:
        break;
    }
  }

  engine::Text* label = _textComponent.get();
  if (!label) return;
  label->SetText(_untaggedText);
  const int length = Length(_untaggedText);
  if (!_enableTypewriteEffect) {
    label->label().SetMaxVisibleCharacters(length);
    return;
  }
  // A reveal that cannot run must not leave the text hidden for good.
  if (!object().activeInHierarchy()) {
    engine::LogWarning("GlyphraAnimator on '" + name() +
                       "': the object is inactive; the sentence is shown whole");
    label->label().SetMaxVisibleCharacters(length);
    return;
  }
  // Reveal adds to the label's current count, so that count has to start at 0.
  label->label().SetMaxVisibleCharacters(0);
  _reveal = StartRoutine(Reveal());
}

// Each step shows one more character, then waits. With the default times "Hi." takes two waits of
// 0.05 s and one of 0.5 s, about 0.6 s in all.
engine::Routine GlyphraAnimator::Reveal() {
  for (size_t e = 0; e < _processedText.size(); ++e) {
    const Tag tag = _processedText[e].Tag;
    const int steps = tag == Tag::Text ? Length(_processedText[e].Text) : 1;
    if (tag == Tag::GLRCommand) {
      co_await engine::NextFrame();
      continue;
    }
    for (int s = 0; s < steps; ++s) {
      // Fetched again at each step because the routine is suspended in between; without a label
      // the waits still run.
      if (engine::Text* label = _textComponent.get()) {
        engine::TextLabel& l = label->label();
        l.SetMaxVisibleCharacters(l.maxVisibleCharacters() + 1);
      }
      co_await engine::WaitSeconds(tag == Tag::Pause ? _stopWaitTime : _letterWaitTime);
    }
  }
}

void GlyphraAnimator::Update() {
  if (_textAnimations.empty()) return;
  engine::Text* text = _textComponent.get();
  if (!text) return;
  engine::TextLabel& label = text->label();
  // Each vertex is computed from its present position, so the mesh is rebuilt first; otherwise the
  // offsets would pile up from frame to frame.
  label.ForceMeshUpdate();
  engine::TextInfo& info = label.textInfo();
  const float t = float(engine::time().time);
  engine::Random& random = engine::Random::Get();
  for (const TextAnimation& range : _textAnimations) {
    const float cA = range.curr_amplitude, cXf = range.currx_frequency, cYf = range.curry_frequency;
    const float pA = range.prev_amplitude, pXf = range.prevx_frequency, pYf = range.prevy_frequency;
    // A range can reach past the characters the label has (a tag the label shows as text).
    const int end = std::min(range.EndIndex, info.characterCount);
    for (int i = std::max(range.StartIndex, 0); i < end; ++i) {
      const engine::CharInfo& ci = info.characterInfo[size_t(i)];
      // A negative material index becomes a huge size_t, so the one comparison skips it as well as
      // an index that is too large.
      if (!ci.isVisible || ci.vertexIndex < 0 || size_t(ci.materialIndex) >= info.meshInfo.size()) continue;
      std::vector<glm::vec3>& vertices = info.meshInfo[size_t(ci.materialIndex)].vertices;
      if (size_t(ci.vertexIndex) + 4 > vertices.size()) continue;
      for (size_t k = 0; k < 4; ++k) {
        glm::vec3& v = vertices[size_t(ci.vertexIndex) + k];
        if (range.AnimationType == AnimationType::Wave) {
          // With the default coefficients a vertex at x = 100 moves at t = 0 to 100 + 2 * sin(100
          // * 0.05), about 98.08. The position inside the sine shifts the phase along the text.
          v = {v.x * pA + cA * std::sin(t * cXf + v.x * pXf), v.y * pA + cA * std::sin(t * cYf + v.y * pYf),
               v.z * pA};
        } else {
          // Drawn anew for each vertex, so a character's corners move apart. 2r - 1 turns 0..1
          // into -1..1; with the defaults x = 100 lands between 102 and 118.
          const float r1 = random.Value();
          const float r2 = random.Value();
          v = {v.x * pA + cA * ((2.0f * r1 - 1.0f) * cXf + v.x * pXf),
               v.y * pA + cA * ((2.0f * r2 - 1.0f) * cYf + v.y * pYf), v.z * pA};
        }
      }
    }
  }
  label.UpdateVertexData(engine::kVertexPositions);
}

// The quoted names are the keys the archive sees; renaming one cuts it off from values stored
// under the old name.
void GlyphraAnimator::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_defaultAmplitudeMultiplier_CurrCoord", _defaultAmplitudeMultiplier_CurrCoord);
  a("_default_X_FrequencyMultiplier_CurrCoord", _default_X_FrequencyMultiplier_CurrCoord);
  a("_default_Y_FrequencyMultiplier_CurrCoord", _default_Y_FrequencyMultiplier_CurrCoord);
  a("_defaultAmplitudeMultiplier_PrevCoord", _defaultAmplitudeMultiplier_PrevCoord);
  a("_default_X_FrequencyMultiplier_PrevCoord", _default_X_FrequencyMultiplier_PrevCoord);
  a("_default_Y_FrequencyMultiplier_PrevCoord", _default_Y_FrequencyMultiplier_PrevCoord);
  a("_enableTypewriteEffect", _enableTypewriteEffect);
  a("_letterWaitTime", _letterWaitTime);
  a("_stopWaitTime", _stopWaitTime);
}
