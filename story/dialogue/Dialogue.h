// A meta dialogue: a named list of lines played one at a time in the scene's small text box.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/source.h"
#include "engine/data/asset.h"

// One line: its text and an optional voice clip whose length is how long the line stays up.
struct Sentence {
  engine::Ref<engine::AudioClipAsset> dialogueaudio;
  std::string sentencetext;

  Sentence() = default;
  explicit Sentence(std::string line) : sentencetext(std::move(line)) {}
  Sentence(std::string line, engine::AudioClipAsset* clip)
      : dialogueaudio(clip), sentencetext(std::move(line)) {}

  const std::string& Text() const { return sentencetext; }
  engine::AudioClipAsset* Audio() const { return dialogueaudio.get(); }

  void Reflect(engine::Archive& a) {
    a("dialogueaudio", dialogueaudio);
    a("sentencetext", sentencetext);
  }
};

class Dialogue : public engine::Asset {
  ENGINE_TYPE(Dialogue, engine::Asset)
 public:
  std::vector<Sentence> _sentences;

  void Reflect(engine::Archive& a) override {
    Asset::Reflect(a);
    a("_sentences", _sentences);
  }
};
