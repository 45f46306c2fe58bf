// Scripted input for headless runs: one command per line, run as the frames go by.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Script {
 public:
  struct Line {
    int number;
    std::string verb;
    std::vector<std::string> words;
  };
  // A verb's handler; it answers false when the line cannot be carried out (the run then fails).
  using Verb = std::function<bool(const Line&, std::string& error)>;

  // Reads the file; blank lines and lines starting with "#" are skipped.
  static std::optional<Script> Load(const std::string& file, std::string& error);

  void AddVerb(std::string name, Verb v) { verbs_[std::move(name)] = std::move(v); }
  // Called once per frame: runs lines until one asks to wait. Answers false on a failed line.
  bool Advance(std::string& error);
  bool finished() const { return next_ >= lines_.size() && waitFrames_ == 0; }
  bool CheckVerbs(std::string& error) const;

 private:
  std::vector<Line> lines_;
  size_t next_ = 0;
  int waitFrames_ = 0;
  std::map<std::string, Verb> verbs_;
};
