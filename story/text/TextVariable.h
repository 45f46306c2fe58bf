// Tokens in braces in story text that are replaced by live values when the text is shown.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A kind of token.
class TextVariable {
 public:
  virtual ~TextVariable() = default;
  // Whether this kind handles the token (the text between the braces).
  virtual bool Detect(const std::string& originText) = 0;
  // The token's replacement.
  virtual std::string Process(const std::string& originText) = 0;
};

// The clock: "NOW", "UTCNOW", "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND" in any letter case.
class TimeTextVariable final : public TextVariable {
 public:
  static constexpr std::array<std::string_view, 8> variableText = {"NOW", "UTCNOW", "YEAR",   "MONTH",
                                                                   "DAY", "HOUR",   "MINUTE", "SECOND"};
  bool Detect(const std::string& originText) override;
  std::string Process(const std::string& originText) override;
};

class TextVariableProcessor {
 public:
  // The text with every token that some kind handles replaced; other tokens stay, braces included.
  static std::string ProcessVariable(const std::string& allText);
  // The distinct texts between a '{' and the next '}', in order of first occurrence.
  static std::vector<std::string> GetTokens(std::string_view str);

 private:
  // One instance of every kind, in a fixed order, made once per run.
  static std::vector<std::unique_ptr<TextVariable>>& Variables();
};
