// Scripts for the prison mini-game on the shipped content: the way in from the story, and a choice of
// objects made with the arrows and the pointer as a player would.
#pragma once

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A returning player's way from the main menu into the prison: Start, the book on the first page, and
// its text; the prison's scene has then loaded.
inline const std::string kFromTheStoryIntoThePrison =
    "wait 400\ntap StartGameButton\n"
    "wait 300\nchoose 翻开柜台上那本《十年》\n"
    "wait 200\nnext\nwait 120\n";

// The shipped objects in the carousel's order, by name and by the object that shows it.
struct PrisonItem {
  const char* name;
  const char* object;
};
inline const std::vector<PrisonItem> kPrisonItems = {{"书", "PrisonBook"},       {"纸笔", "PrisonNotebook"},
                                                     {"哑铃", "PrisonDumbbell"}, {"勺子", "PrisonSpoon"},
                                                     {"吉他", "PrisonGuitar"},   {"照片", "PrisonPhoto"}};

// The name in the first "prison: shows NAME" line of a run (where the carousel started).
inline std::string FirstShown(const std::string& out) {
  const std::string key = "prison: shows ";
  size_t at = out.find(key);
  if (at == std::string::npos) return "";
  size_t end = out.find('\n', at);
  return out.substr(at + key.size(), end - at - key.size());
}

// Right-arrow taps and clicks that choose `wanted` (names, in that order), starting from the object
// `shown`, with `chosen` already chosen. The arrows pass over chosen objects, as the carousel does.
inline std::string ChooseScript(std::string shown, const std::vector<std::string>& wanted,
                                std::set<std::string> chosen = {}) {
  auto index = [](const std::string& name) {
    for (size_t i = 0; i < kPrisonItems.size(); ++i)
      if (name == kPrisonItems[i].name) return int(i);
    return -1;
  };
  std::ostringstream s;
  int at = index(shown);
  for (const std::string& w : wanted) {
    const int n = int(kPrisonItems.size());
    while (at != index(w)) {
      int next = at;
      do next = (next + 1) % n;
      while (chosen.count(kPrisonItems[size_t(next)].name) && next != at);
      at = next;
      s << "tap RightNextButton\nwait 2\n";
    }
    s << "press " << kPrisonItems[size_t(at)].object << "\nwait 70\n";
    chosen.insert(w);
  }
  return s.str();
}
