#include "app/interact_verbs.h"

#include <map>
#include <string>

#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractiveObject.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"

namespace {

std::string Joined(const Script::Line& line) {
  std::string s;
  for (size_t i = 0; i < line.words.size(); ++i) s += (i ? " " : "") + line.words[i];
  return s;
}

// Where to look at an object: the middle of its first collider, else its origin.
glm::vec3 AimPoint(engine::Object& o) {
  if (auto* c = o.GetComponentInChildren<engine::Collider>()) return c->transform().TransformPoint(c->center);
  return o.transform().position();
}

// The interactive object the look ray rests on, within its reach; nothing otherwise.
InteractiveObject* Hovered() {
  InteractiveMouseRay* ray = InteractiveManager::MouseRay();
  engine::Object* hit = ray ? ray->Hit().object.get() : nullptr;
  if (!hit) return nullptr;
  for (InteractiveObject* o : hit->GetComponentsInChildren<InteractiveObject>())
    if (o->enabled() && o->CanGetInteractiveObject()) return o;
  return nullptr;
}

// The player's primary button, as the desktop controls read it.
void PressPrimary() {
  engine::Input::Get().PressMouse(0);
  engine::Input::Get().ReleaseMouse(0);
}

class InteractReporter final : public engine::System {
 public:
  explicit InteractReporter(engine::World& world) : world_(world) {
    InteractiveManager::Instance()->OnTips.Add(tipsHandler_);
  }
  ~InteractReporter() override {
    if (engine::World::exists()) InteractiveManager::Instance()->OnTips.Remove(tipsHandler_);
  }
  void EndFrame() override {
    InteractiveObject* now = Hovered();
    engine::Object* object = now ? &now->object() : nullptr;
    if (object != last_.get()) {
      if (!lastName_.empty()) engine::Report("interact", "leave " + lastName_);
      last_ = engine::Ref<engine::Object>(object);
      lastName_ = object ? object->name : "";
      if (object) engine::Report("interact", "enter " + lastName_);
    }
    if (tip_ != shownTip_) {
      shownTip_ = tip_;
      if (!tip_.empty()) engine::Report("tip", tip_);
    }
  }

 private:
  engine::World& world_;
  engine::Ref<engine::Object> last_;
  std::string lastName_;
  std::string tip_, shownTip_;
  engine::Delegate<void(const InteractiveTips&)> tipsHandler_{
      [this](const InteractiveTips& t) { tip_ = t.info; }, this};
};

}  // namespace

std::unique_ptr<engine::System> MakeInteractReporter(engine::World& world) {
  auto r = std::make_unique<InteractReporter>(world);
  world.AddSystem(r.get());
  return r;
}

void AddInteractVerbs(engine::World& world, Script& script) {
  // Turns the view to the named object (waits until there is one and a camera to turn).
  script.AddVerb(
      "aim",
      [&world](const Script::Line& line, std::string& why) {
        std::string name = Joined(line);
        if (name.empty()) {
          why = "aim needs the name of an object";
          return false;
        }
        engine::Object* target = world.FindObject(name);
        engine::Camera* cam = engine::Camera::main();
        if (!target || !cam) {
          why = !target ? "no object '" + name + "' to aim at" : "no main camera to aim with";
          return false;
        }
        cam->transform().LookAt(AimPoint(*target));
        return true;
      },
      Script::Kind::Waits);
  // The primary button, once, on whatever the view rests on.
  script.AddVerb("click", [](const Script::Line&, std::string&) {
    PressPrimary();
    return true;
  });
  // Waits until the view rests on something to pick up within reach, then clicks it.
  script.AddVerb(
      "pick",
      [](const Script::Line&, std::string& why) {
        InteractiveObject* o = Hovered();
        if (PickablesController::IsHoldObject()) {
          why = "the hands are full";
          return false;
        }
        if (!o || !dynamic_cast<PickablesObject*>(o)) {
          why = "nothing to pick up in view and reach";
          return false;
        }
        PressPrimary();
        return true;
      },
      Script::Kind::Waits);
  // Holds the inspect button for FRAMES frames (the script waits meanwhile).
  auto inspected = std::make_shared<std::map<int, int>>();  // line -> frames held so far
  script.AddCheck("inspect", [](const Script::Line& line, std::string& why) {
    if (line.words.size() == 1 && std::atoi(line.words[0].c_str()) > 0) return true;
    why = "inspect needs a number of frames";
    return false;
  });
  script.AddVerb(
      "inspect",
      [inspected](const Script::Line& line, std::string& why) {
        int frames = std::atoi(line.words[0].c_str());
        int& held = (*inspected)[line.number];
        if (held == 0) {
          if (!PickablesController::IsHoldObject()) {
            why = "nothing is carried to inspect";
            return false;
          }
          engine::Input::Get().PressMouse(1);
        }
        if (++held <= frames) {
          why = "inspecting";
          return false;
        }
        engine::Input::Get().ReleaseMouse(1);
        inspected->erase(line.number);
        return true;
      },
      Script::Kind::Waits);
  // Waits until something is carried and the view rests on a surface, then puts it there.
  script.AddVerb(
      "put",
      [](const Script::Line&, std::string& why) {
        InteractiveMouseRay* ray = InteractiveManager::MouseRay();
        if (!PickablesController::IsHoldObject()) {
          why = "nothing is carried to put down";
          return false;
        }
        if (!ray || !ray->Hit().object) {
          why = "the view rests on nothing to put it on";
          return false;
        }
        PressPrimary();
        return true;
      },
      Script::Kind::Waits);
  // Throws what is carried, as a click beyond reach would.
  script.AddVerb(
      "drop",
      [](const Script::Line&, std::string& why) {
        PickablesController* hands = PickablesController::Instance();
        if (!hands || !PickablesController::IsHoldObject() || hands->lerpLocked()) {
          why = "nothing is carried to drop";
          return false;
        }
        hands->TryDropObject();
        return true;
      },
      Script::Kind::Waits);
}
