#include "app/gallery_verbs.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "extras/gallery/FPSInputUIForm.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/PlayerDeathAndRespawn.h"

namespace {

constexpr int kFireFinger = 8;  // apart from the mouse, the taps and the joystick's finger

bool OnPhone() { return engine::Platform::Get().isMobile(); }

// "target: NAME died" when the health of something other than the player reaches 0.
class TargetReporter final : public engine::System {
 public:
  explicit TargetReporter(engine::World& world) : world_(world) { world_.AddSystem(this); }
  ~TargetReporter() override { world_.RemoveSystem(this); }
  void EndFrame() override {
    for (Health* h : world_.FindAll<Health>(true)) {
      bool down = h->currentHealth <= 0.0f;
      auto [it, made] = down_.try_emplace(h, Seen{engine::Ref<Health>(h), down});
      if (!made && it->second.health.get() != h) it->second = Seen{engine::Ref<Health>(h), false};
      if (down && !it->second.down && !h->GetComponent<PlayerDeathAndRespawn>())
        engine::Report("target", h->object().name + " died");
      it->second.down = down;
    }
  }

 private:
  struct Seen {
    engine::Ref<Health> health;  // a freed health's address may come back for another one
    bool down = false;
  };
  engine::World& world_;
  std::unordered_map<const Health*, Seen> down_;
};

// The on-screen control's middle, in screen pixels; false when there is none by that name.
bool ControlCentre(engine::World& world, const std::string& name, glm::vec2& at, std::string& why) {
  engine::Object* o = world.FindObject(name);
  auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rt) {
    why = "no on-screen control '" + name + "'";
    return false;
  }
  at = rt->worldRect().center();
  return true;
}

}  // namespace

void AddGalleryVerbs(engine::World& world, Script& script) {
  auto reporter = std::make_shared<TargetReporter>(world);

  // The trigger pulled for FRAMES frames (1 without a number): the mouse's left button on a desktop,
  // the fire button on a phone. The script waits meanwhile.
  auto held = std::make_shared<std::map<int, int>>();  // line -> frames held so far
  script.AddCheck("fire", [](const Script::Line& line, std::string& why) {
    if (line.words.empty() || (line.words.size() == 1 && std::atoi(line.words[0].c_str()) > 0)) return true;
    why = "fire takes nothing or a number of frames";
    return false;
  });
  script.AddVerb(
      "fire",
      [&world, held, reporter](const Script::Line& line, std::string& why) {
        const int frames = line.words.empty() ? 1 : std::atoi(line.words[0].c_str());
        const bool phone = OnPhone();
        engine::EventSystem& es = engine::EventSystem::For(world);
        auto it = held->find(line.number);
        if (it == held->end()) {
          if (phone) {
            glm::vec2 at;
            if (!ControlCentre(world, "FireButton", at, why)) return false;
            es.PointerDown(kFireFinger, at);
          } else {
            engine::Input::Get().PressMouse(0);
          }
          it = held->emplace(line.number, 0).first;
        }
        if (++it->second <= frames) {
          why = "firing";
          return false;
        }
        if (phone)
          es.PointerUp(kFireFinger, glm::vec2(0.0f));
        else
          engine::Input::Get().ReleaseMouse(0);
        held->erase(it);
        return true;
      },
      Script::Kind::Waits);

  // `aim on` / `aim off`: the sights, with the right button held on a desktop or the aim button
  // toggled on a phone; any other `aim` line turns the view as before.
  const Script::Verb* before = script.FindVerb("aim");
  Script::Verb turnTo = before ? *before : Script::Verb();
  script.AddVerb(
      "aim",
      [&world, turnTo](const Script::Line& line, std::string& why) {
        if (line.words.size() == 1 && (line.words[0] == "on" || line.words[0] == "off")) {
          const bool on = line.words[0] == "on";
          if (!OnPhone()) {
            if (on)
              engine::Input::Get().PressMouse(1);
            else
              engine::Input::Get().ReleaseMouse(1);
            return true;
          }
          FPSInputUIForm* form = world.FindFirst<FPSInputUIForm>();
          if (!form) {
            why = "no aim button on screen";
            return false;
          }
          if (form->aimStatus == on) return true;
          return engine::TapObject(world, "AimButton", &why);
        }
        if (!turnTo) {
          why = "aim needs on, off or the name of an object";
          return false;
        }
        return turnTo(line, why);
      },
      Script::Kind::Waits);
}
