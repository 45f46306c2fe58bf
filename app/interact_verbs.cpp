#include "app/interact_verbs.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/core/report.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractiveObject.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"
#include "world/look/CameraFreeLook.h"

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

// Turns the view to a point: with the player's free look, the body turns and the camera pitches (and
// the look keeps that pitch); any other camera turns itself.
void AimAt(engine::Camera& cam, glm::vec3 point) {
  glm::vec3 from = cam.transform().position();
  glm::vec3 d = point - from;
  auto* look = cam.GetComponent<CameraFreeLook>();
  engine::Object* body = look ? look->playerBody.get() : nullptr;
  if (!look || !body) {
    cam.transform().LookAt(point);
    return;
  }
  float across = std::sqrt(d.x * d.x + d.z * d.z);
  if (across > 1e-5f) body->transform().SetRotation(glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0)));
  float down = glm::degrees(std::atan2(-d.y, across));
  look->_rotationY = CameraFreeLook::Clamp(-down, look->maxmunY, look->minmumY);
  cam.transform().SetLocalEulerAngles(glm::vec3(-look->_rotationY, 0.0f, 0.0f));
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
        AimAt(*cam, AimPoint(*target));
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
  // A finger pressed on the on-screen control NAME, moved by DX DY pixels and held there for FRAMES
  // frames before it lifts (the phone joystick); the script waits meanwhile.
  auto dragged = std::make_shared<std::map<int, int>>();  // line -> frames held so far
  script.AddCheck("drag", [](const Script::Line& line, std::string& why) {
    if (line.words.size() >= 4 && std::atoi(line.words.back().c_str()) > 0) return true;
    why = "drag needs NAME DX DY FRAMES";
    return false;
  });
  script.AddVerb(
      "drag",
      [&world, dragged](const Script::Line& line, std::string& why) {
        constexpr int kFinger = 7;  // apart from the mouse and the first real fingers
        size_t n = line.words.size();
        std::string name;
        for (size_t i = 0; i + 3 < n; ++i) name += (i ? " " : "") + line.words[i];
        glm::vec2 by(float(std::atof(line.words[n - 3].c_str())),
                     float(std::atof(line.words[n - 2].c_str())));
        int frames = std::atoi(line.words[n - 1].c_str());
        engine::EventSystem& es = engine::EventSystem::For(world);
        auto it = dragged->find(line.number);
        if (it == dragged->end()) {
          engine::Object* o = world.FindObject(name);
          auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
          if (!rt) {
            why = "no on-screen control '" + name + "' to drag";
            return false;
          }
          glm::vec2 at = rt->worldRect().center();
          es.PointerDown(kFinger, at);
          es.PointerMove(kFinger, at + by);
          it = dragged->emplace(line.number, 0).first;
        }
        if (++it->second <= frames) {
          why = "dragging";
          return false;
        }
        es.PointerUp(kFinger, glm::vec2(0.0f));
        dragged->erase(it);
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
