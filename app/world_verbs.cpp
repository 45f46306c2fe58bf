/*
 * Gives a script its verbs for holding keys and moving the mouse, and writes the report lines that
 * show their effect. The hold verb presses its key at once and leaves the release to held_, which
 * BeforeFrame counts down by one per call, so it has to be called once a frame. A finished hold or
 * a look sets reportPlayer_, which BeforeFrame turns into a player line. AfterFrame follows the
 * main camera separately.
 */
#include "app/world_verbs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/character/CharacterBehaviourController.h"

namespace {

// "W", "Space": the input's key names are lower case.
std::string KeyName(const std::string& word) {
  std::string name;
  // The cast matters because tolower is undefined for negative char values.
  for (char c : word) name += char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool Number(const std::string& word, float& out) {
  auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  // Both tests are needed: "12px" parses as 12 without an error, but r.ptr stops at the "p", so
  // the word is refused.
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

bool Whole(const std::string& word, int& out) {
  auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// A closing "&" lets the script go on at once, so another key can go down while this one is held.
bool GoesOn(const Script::Line& line) { return line.words.size() == 3 && line.words[2] == "&"; }

bool CheckHold(const Script::Line& line, std::string& why) {
  int frames = 0;
  // The number of words is tested first, so words[1] is read only when it exists.
  if ((line.words.size() != 2 && !GoesOn(line)) || !Whole(line.words[1], frames) || frames < 1) {
    why = "hold needs a key name and a number of frames, and '&' to go on at once (hold W 60, hold D 300 &)";
    return false;
  }
  if (engine::Input::KeyIndex(KeyName(line.words[0])) < 0) {
    why = "unknown key name '" + line.words[0] + "' (game --help lists them)";
    return false;
  }
  return true;
}

bool CheckLook(const Script::Line& line, std::string& why) {
  float x = 0, y = 0;
  if (line.words.size() != 2 || !Number(line.words[0], x) || !Number(line.words[1], y)) {
    why = "look needs a mouse movement in pixels, right and up (look 40 -10)";
    return false;
  }
  return true;
}

}  // namespace

void WorldVerbs::AddTo(Script& script) {
  script.AddCheck("hold", CheckHold);
  // The handler keeps the addresses of this object and of the script, so neither may move or be
  // destroyed while the verb can still run.
  script.AddVerb("hold", [this, &script](const Script::Line& line, std::string& why) {
    if (!CheckHold(line, why)) return false;
    int frames = 0;
    Whole(line.words[1], frames);
    std::string key = KeyName(line.words[0]);
    engine::Input::Get().PressKey(key);
    held_.push_back({key, frames});
    if (!GoesOn(line)) script.WaitAfter(frames);
    return true;
  });
  script.AddCheck("look", CheckLook);
  script.AddVerb("look", [this](const Script::Line& line, std::string& why) {
    if (!CheckLook(line, why)) return false;
    float x = 0, y = 0;
    Number(line.words[0], x);
    Number(line.words[1], y);
    engine::Input::Get().MoveMouseBy({x, y});
    reportPlayer_ = true;
    return true;
  });
}

void WorldVerbs::BeforeFrame() {
  for (size_t i = 0; i < held_.size();) {
    if (--held_[i].framesLeft > 0) {
      ++i;
      continue;
    }
    std::string key = held_[i].key;
    // The next entry slides into slot i, so i does not advance here. A hold of 2 frames is kept by
    // the first call with 1 left and removed by the second.
    held_.erase(held_.begin() + long(i));
    // A key held twice over stays down until its longer hold is over.
    if (std::none_of(held_.begin(), held_.end(), [&](const Held& h) { return h.key == key; }))
      engine::Input::Get().ReleaseKey(key);
    reportPlayer_ = true;
  }
  // Several holds that end in the same call share one line, and without a player in the scene the
  // request is dropped.
  if (reportPlayer_) {
    reportPlayer_ = false;
    if (std::string line = PlayerLine(); !line.empty()) engine::Report("player", line);
  }
}

void WorldVerbs::AfterFrame() {
  const engine::Camera* cam = engine::Camera::main();
  std::string name = cam ? cam->object().name : "";
  // The name is compared as well because a new camera can be created at the address of a destroyed
  // one; lastCamera_ is only compared, never dereferenced.
  if (cam == lastCamera_ && name == lastCameraName_) return;
  lastCamera_ = cam;
  lastCameraName_ = name;
  if (cam) engine::Report("camera", name);
}

void WorldVerbs::AtEnd() {
  if (std::string line = PlayerLine(); !line.empty()) engine::Report("player", line);
}

std::string WorldVerbs::PlayerLine() const {
  auto* hub = world_.FindFirst<CharacterBehaviourController>();
  if (!hub) return "";
  glm::vec3 p = hub->transform().position();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f %s", double(p.x), double(p.y), double(p.z),
                hub->IsGrounded() ? "grounded" : "airborne");
  return buf;
}
