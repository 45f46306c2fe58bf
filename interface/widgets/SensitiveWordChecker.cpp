/*
 * Awake flattens the word-list assets into words and subscribes to the input's end-edit event;
 * from then on each finished edit runs through Contains, and a hit empties the input.
 */
#include "interface/widgets/SensitiveWordChecker.h"

#include <algorithm>

void SensitiveWordChecker::Awake() {
  for (auto& ref : sensitiveWords) {
    const engine::TextAsset* list = ref.get();
    if (!list) continue;
    std::string_view text = list->text;
    size_t start = 0;
    // The bound is inclusive and still ends: for "ab\ncd" (size 5) start goes 0, 3, 6, and 6 stops
    // the loop.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string word(text.substr(start, end - start));
      // A list saved with CR LF must match as well, and an empty line would match every text.
      if (!word.empty() && word.back() == '\r') word.pop_back();
      if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
      start = end + 1;
    }
  }
  if (engine::InputField* field = inputField.get())
    field->onEndEdit.Add({this, &SensitiveWordChecker::OnEndEdit});
}

void SensitiveWordChecker::OnDestroy() {
  if (engine::InputField* field = inputField.get())
    field->onEndEdit.Remove({this, &SensitiveWordChecker::OnEndEdit});
}

bool SensitiveWordChecker::Contains(std::string_view text) const {
  // Matches anywhere in the text and with exact case: the word "cat" hits "concatenate" but not
  // "Cat".
  for (const std::string& w : words)
    if (!w.empty() && text.find(w) != std::string_view::npos) return true;
  return false;
}

void SensitiveWordChecker::OnEndEdit(std::string text) {
  if (!Contains(text)) return;
  if (engine::InputField* field = inputField.get()) field->SetText("");
}

void SensitiveWordChecker::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("inputField", inputField);
  a("sensitiveWords", sensitiveWords);
}
