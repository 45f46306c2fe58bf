#include "interface/widgets/SensitiveWordChecker.h"

#include <unordered_set>

void SensitiveWordChecker::Awake() {
  // The words already taken, so a long list keeps each word once without searching the list per word.
  std::unordered_set<std::string> seen(words.begin(), words.end());
  for (auto& ref : sensitiveWords) {
    const engine::TextAsset* list = ref.get();
    if (!list) continue;
    std::string_view text = list->text;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string word(text.substr(start, end - start));
      // A list saved with CR LF must match as well, and an empty line would match every text.
      if (!word.empty() && word.back() == '\r') word.pop_back();
      if (!word.empty() && seen.insert(word).second) words.push_back(word);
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
