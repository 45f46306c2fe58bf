// Splits a label's text into text runs and tags, reading the wave and jitter tags' numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "story/richtext/GLRTypes.h"

class GLR_Parser : public engine::Behaviour {
  ENGINE_TYPE(GLR_Parser, engine::Behaviour)
 public:
  // A coefficient a tag did not give.
  static constexpr float DefaultValue = -999.0f;

  std::vector<TaggedText> ParsedText;

  // Parses the text now on the object's label into ParsedText (empty without a label).
  void Parse();
  // Reads one tag's inside ("wave : 5, 0, -5" or "b"). Bad arguments are logged and left unset.
  void ProcessCommand(const std::string& command, Command& result);
  // The index of the first codeword whose name, '_' read as '/', is the word; built_in for no match.
  static int FindCodewordMatch(std::string_view word);

  void Reflect(engine::Archive& a) override { engine::Behaviour::Reflect(a); }

 private:
  void AddText();

  CaptureMode _captureMode = CaptureMode::None;
  Codewords _codeword = Codewords::none;
  std::string _currCommand;
  std::string _currText;
  engine::Ref<engine::Text> _glrComponent;
};
