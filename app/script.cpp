/*
 * Turns a text file into a list of verb lines and plays them back across frames. Load fills the
 * list. CheckVerbs holds it against the registered verbs and checks, so those must be added before
 * it is called. Advance keeps its place in next_ between calls, and a line that fails ends it with
 * that line's number in the message.
 */
#include "app/script.h"

#include <charconv>
#include <fstream>
#include <sstream>

std::optional<Script> Script::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the script " + file;
    return std::nullopt;
  }
  Script s;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before blank lines and comments are skipped, so messages give the line's number in
    // the file.
    ++number;
    std::istringstream words(text);
    Line line{number, {}, {}};
    if (!(words >> line.verb) || line.verb[0] == '#') continue;
    std::string w;
    while (words >> w) line.words.push_back(w);
    s.lines_.push_back(std::move(line));
  }
  return s;
}

bool Script::CheckVerbs(std::string& error) const {
  for (const Line& l : lines_) {
    if (l.verb != "wait" && !verbs_.count(l.verb)) {
      error = "script line " + std::to_string(l.number) + ": unknown command '" + l.verb + "'";
      return false;
    }
    std::string why;
    if (auto c = checks_.find(l.verb); c != checks_.end() && !c->second(l, why)) {
      error = "script line " + std::to_string(l.number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool Script::Advance(std::string& error) {
  // After `wait 3` the next calls count 3 to 2, 2 to 1 and 1 to 0; the third goes straight on to
  // the next line.
  if (waitFrames_ > 0 && --waitFrames_ > 0) return true;
  while (next_ < lines_.size()) {
    const Line& l = lines_[next_];
    if (l.verb == "wait") {
      ++next_;
      int n = 1;
      if (!l.words.empty()) {
        auto r = std::from_chars(l.words[0].data(), l.words[0].data() + l.words[0].size(), n);
        if (r.ec != std::errc() || n < 1) {
          error = "script line " + std::to_string(l.number) + ": wait needs a number of frames";
          return false;
        }
      }
      waitFrames_ = n;
      return true;
    }
    auto it = verbs_.find(l.verb);
    if (it == verbs_.end()) {
      error = "script line " + std::to_string(l.number) + ": unknown command '" + l.verb + "'";
      return false;
    }
    std::string why;
    if (it->second.run(l, why)) {
      ++next_;
      tries_ = 0;
      if (waitFrames_ > 0) return true;  // the verb asked to wait
      continue;
    }
    // next_ stays put, so the same line is tried again; failure 599 still waits, failure 600 is
    // the error.
    if (it->second.kind == Kind::Waits && ++tries_ < kPatienceFrames) return true;  // again next frame
    error = "script line " + std::to_string(l.number) + ": " + why;
    return false;
  }
  return true;
}
