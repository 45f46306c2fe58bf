// Reads a meta-dialogue line before it is shown: a command in braces or a jump in angle brackets is
// carried out instead of spoken.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ProcessorHandlerBase {
 public:
  virtual ~ProcessorHandlerBase() = default;
  // True when this handler took the line.
  virtual bool Process(const std::string& sentence) = 0;
};

// "{Name|arg|arg}": calls the first command of the table that fits.
class Semantic_Command final : public ProcessorHandlerBase {
 public:
  static constexpr const char* pattern = "^{.+}$";
  std::string _matchsentence;
  bool Process(const std::string& sentence) override;
};

// "<Dialogue|delay>": plays another dialogue after a delay of real time.
class Semantic_JumpNode final : public ProcessorHandlerBase {
 public:
  static constexpr const char* pattern = "^<.+>$";
  std::string _matchsentence;
  bool Process(const std::string& sentence) override;
};

class SemanticProcessor {
 public:
  SemanticProcessor();
  // Offers the line to each handler in turn; true at the first that takes it.
  bool analyze(const std::string& sentence);

  std::vector<std::unique_ptr<ProcessorHandlerBase>> handlerList;
};

// The text between `open` and `close` when the whole line is one such group on one line (a single final
// line break after `close` is allowed); false otherwise.
bool MetaEnclosed(const std::string& line, char open, char close, std::string& inner);
