/*
 * Splits a line that is wholly in braces or angle brackets at its bars and carries it out as a
 * command or a jump. analyze returns true once a handler takes the line, and the dialogue manager
 * then does not show it. A line of the right shape counts as taken even when it cannot be carried
 * out, so a misspelled command name is not shown as speech.
 */
#include "story/dialogue/SemanticProcessor.h"

#include "engine/core/log.h"
#include "story/dialogue/MetaCommand.h"
#include "story/dialogue/MetaDialogueManager.h"

namespace {

// Returns at least one part and keeps empty ones: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == sep)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

bool MetaEnclosed(const std::string& line, char open, char close, std::string& inner) {
  std::string_view s = line;
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  // Three characters are the least that leave a body, so "{}" is no command and is shown.
  if (s.size() < 3 || s.front() != open || s.back() != close) return false;
  std::string_view body = s.substr(1, s.size() - 2);
  if (body.find('\n') != std::string_view::npos) return false;
  inner.assign(body);
  return true;
}

bool Semantic_Command::Process(const std::string& sentence) {
  std::string body;
  if (!MetaEnclosed(sentence, '{', '}', body)) return false;
  _matchsentence = sentence;
  std::vector<std::string> parts = Split(body, '|');
  std::vector<MetaArgument> args(parts.size() - 1);
  for (size_t i = 1; i < parts.size(); ++i)
    if (!TypeMetaArgument(parts[i], args[i - 1])) {
      // A bad number skips its line only: the rest of the dialogue still plays and still finishes.
      engine::LogWarning("meta dialogue: \"" + sentence + "\": '" + parts[i] +
                         "' is not a number; line skipped");
      return true;
    }
  // For "{SaveData|k$|2.5}" the Int entry fails on the second kind and the Float entry after it is
  // called.
  for (const MetaCommandEntry& entry : MetaCommandTable()) {
    if (!MetaCommandNameEquals(entry.commandName, parts[0]) || entry.parameters.size() != args.size())
      continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) {
      if (args[i].kind == MetaArgKind::None) {
        engine::LogWarning("meta dialogue: \"" + sentence + "\": argument " + std::to_string(i + 1) +
                           " has no value; line skipped");
        return true;
      }
      fits = args[i].kind == entry.parameters[i];
    }
    if (!fits) continue;
    // A command's standard exception is logged here, so it does not reach the dialogue routine.
    try {
      entry.call(args);
    } catch (const std::exception& e) {
      engine::LogError("meta dialogue: \"" + sentence + "\" threw: " + e.what());
    }
    return true;
  }
  return true;  // no command of that name and kinds: consumed, not shown
}

bool Semantic_JumpNode::Process(const std::string& sentence) {
  std::string body;
  if (!MetaEnclosed(sentence, '<', '>', body)) return false;
  _matchsentence = sentence;
  std::vector<std::string> parts = Split(body, '|');
  // Without a delay part the jump waits 0 seconds. The delay takes no suffix: "1.5" is read,
  // "1.5f" skips the line.
  float delay = 0;
  if (parts.size() > 1 && !ParseMetaFloat(parts[1], delay)) {
    engine::LogWarning("meta dialogue: \"" + sentence + "\": delay '" + parts[1] +
                       "' is not a number; line skipped");
    return true;
  }
  if (MetaDialogueManager* manager = MetaDialogueManager::Instance())
    manager->WaitPlayDialogue(parts[0], delay);
  return true;
}

SemanticProcessor::SemanticProcessor() {
  handlerList.push_back(std::make_unique<Semantic_Command>());
  handlerList.push_back(std::make_unique<Semantic_JumpNode>());
}

bool SemanticProcessor::analyze(const std::string& sentence) {
  for (auto& handler : handlerList)
    if (handler->Process(sentence)) return true;
  return false;
}
