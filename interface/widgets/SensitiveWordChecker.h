// Clears a text input whose entered text holds a word of the game's word lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset.h"
#include "engine/ui/widgets.h"

class SensitiveWordChecker : public engine::Behaviour {
  ENGINE_TYPE(SensitiveWordChecker, engine::Behaviour)
 public:
  engine::Ref<engine::InputField> inputField;
  // One word a line; line feeds or CR LF.
  std::vector<engine::Ref<engine::TextAsset>> sensitiveWords;
  std::vector<std::string> words;

  // Whether the text holds one of the words.
  bool Contains(std::string_view text) const;

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnEndEdit(std::string text);
};
