/*
 * Finds the tokens in a text and swaps in their current values. ProcessVariable collects the
 * distinct tokens once with GetTokens, then offers each to the kinds from Variables in turn; the
 * first whose Detect accepts it supplies one replacement for all its occurrences. The kinds live
 * in the current world's static storage, so calls made under one world share them.
 */
#include "story/text/TextVariable.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace {

// Changes ASCII letters only; other bytes, UTF-8 sequences included, pass through untouched.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// Every kind of token the game has, in the order they are asked.
std::vector<std::unique_ptr<TextVariable>> MakeVariables() {
  std::vector<std::unique_ptr<TextVariable>> list;
  list.push_back(std::make_unique<TimeTextVariable>());
  return list;
}

struct VariableList {
  std::vector<std::unique_ptr<TextVariable>> variables = MakeVariables();
};

}  // namespace

bool TimeTextVariable::Detect(const std::string& originText) {
  std::string name = Upper(originText);
  return std::find(variableText.begin(), variableText.end(), name) != variableText.end();
}

std::string TimeTextVariable::Process(const std::string& originText) {
  std::string name = Upper(originText);
  engine::Platform& platform = engine::Platform::Get();
  if (name == "NOW") return platform.LocalNow().Format();
  if (name == "UTCNOW") return platform.UtcNow().Format();
  // The numbers below are not padded: March gives "3", not "03".
  engine::DateTime now = platform.LocalNow();
  if (name == "YEAR") return std::to_string(now.year);
  if (name == "MONTH") return std::to_string(now.month);
  if (name == "DAY") return std::to_string(now.day);
  if (name == "HOUR") return std::to_string(now.hour);
  if (name == "MINUTE") return std::to_string(now.minute);
  if (name == "SECOND") return std::to_string(now.second);
  // A name outside the list comes back in its braces, in the letter case it was written in.
  return "{" + originText + "}";
}

std::vector<std::unique_ptr<TextVariable>>& TextVariableProcessor::Variables() {
  return engine::World::current().Static<VariableList>().variables;
}

// A token runs to the nearest '}', so "{a{b}" yields "a{b" and "{}" yields an empty token. The set
// holds views into str, which stays alive for the whole call.
std::vector<std::string> TextVariableProcessor::GetTokens(std::string_view str) {
  std::vector<std::string> tokens;
  std::unordered_set<std::string_view> seen;
  size_t from = 0;
  while (true) {
    size_t open = str.find('{', from);
    if (open == std::string_view::npos) break;
    size_t close = str.find('}', open + 1);
    if (close == std::string_view::npos) break;  // no later '}': no token from here on
    std::string_view token = str.substr(open + 1, close - open - 1);
    if (seen.insert(token).second) tokens.emplace_back(token);
    from = close;  // the '}' ends this token; the next one starts after a later '{'
  }
  return tokens;
}

std::string TextVariableProcessor::ProcessVariable(const std::string& allText) {
  std::vector<std::string> tokens = GetTokens(allText);
  if (tokens.empty()) return allText;
  std::string text = allText;
  for (const std::string& token : tokens) {
    bool handled = false;
    for (auto& kind : Variables()) {
      if (!kind->Detect(token)) continue;
      std::string replacement = kind->Process(token);
      std::string pattern = "{" + token + "}";
      std::string out;
      size_t from = 0;
      // Copies the stretches between matches into a new string, so a replacement is not searched
      // again for the same pattern. Tokens handled later do search the text with this replacement
      // in it.
      for (size_t at; (at = text.find(pattern, from)) != std::string::npos; from = at + pattern.size()) {
        out.append(text, from, at - from);
        out += replacement;
      }
      out.append(text, from, std::string::npos);
      text = std::move(out);
      handled = true;
      break;
    }
    // A '{' inside a token means its braces do not pair up: worth telling the writer.
    if (!handled && token.find('{') != std::string::npos)
      engine::LogWarning("story text: '{" + token +
                         "}' is not a token any kind handles; it is left as it is");
  }
  return text;
}
