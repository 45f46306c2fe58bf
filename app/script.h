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

  // A verb that waits is tried again each frame while it fails, up to kPatienceFrames, so a script
  // need not know how long the game takes to get ready for it; only then does the run fail.
  enum class Kind { AtOnce, Waits };
  static constexpr int kPatienceFrames = 600;
  void AddVerb(std::string name, Verb v, Kind kind = Kind::AtOnce) {
    verbs_[std::move(name)] = {std::move(v), kind};
  }
  // A check of a verb's words made when the script is loaded, so a misspelled argument fails the run
  // before it starts, as a misspelled verb does.
  void AddCheck(std::string verb, Verb check) { checks_[std::move(verb)] = std::move(check); }
  // A verb added before (nullptr: none), so a later one of the same name can hand lines on to it.
  const Verb* FindVerb(const std::string& name) const {
    auto it = verbs_.find(name);
    return it == verbs_.end() ? nullptr : &it->second.run;
  }
  // Called once per frame: runs lines until one asks to wait. Answers false on a failed line.
  bool Advance(std::string& error);
  // Called by a verb as it runs: the script then waits `frames` frames, as `wait` would.
  void WaitAfter(int frames) { waitFrames_ = frames; }
  bool finished() const { return next_ >= lines_.size() && waitFrames_ == 0; }
  bool CheckVerbs(std::string& error) const;

 private:
  std::vector<Line> lines_;
  size_t next_ = 0;
  int waitFrames_ = 0;
  int tries_ = 0;  // failed tries of the line at next_
  struct Entry {
    Verb run;
    Kind kind;
  };
  std::map<std::string, Entry> verbs_;
  std::map<std::string, Verb> checks_;
};
