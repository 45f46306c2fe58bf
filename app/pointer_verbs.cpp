/*
 * Adds a script verb that clicks a scene object through the main camera. It projects the middle of
 * the object's collider to the screen, casts a ray back through that pixel, and sends mouse input
 * only if the ray meets the object first. Each failed step gives its reason in why and sends no
 * input.
 */
#include "app/pointer_verbs.h"

#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/scene_components.h"

void AddPointerVerbs(engine::World& world, Script& script) {
  // Waits until the object is shown and nothing stands between the camera and it, then clicks it
  // where the pointer's ray meets it first.
  script.AddVerb(
      "press",
      [&world](const Script::Line& line, std::string& why) {
        std::string name;
        for (size_t i = 0; i < line.words.size(); ++i) name += (i ? " " : "") + line.words[i];
        if (name.empty()) {
          why = "press needs the name of an object";
          return false;
        }
        engine::Object* target = world.FindObject(name);
        engine::Camera* cam = engine::Camera::main();
        if (!target || !cam) {
          why = !target ? "no object '" + name + "' shown to press" : "no main camera to press through";
          return false;
        }
        auto* collider = target->GetComponentInChildren<engine::Collider>();
        if (!collider) {
          why = "'" + name + "' has no collider to press";
          return false;
        }
        glm::vec3 point = collider->transform().TransformPoint(collider->center);
        glm::vec3 screen = cam->WorldToScreenPoint(point);
        // A point behind the camera can still project to x and y on the screen, so depth has to be
        // tested before the ray is built.
        if (screen.z <= 0.0f) {
          why = "'" + name + "' is behind the camera";
          return false;
        }
        engine::Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
        auto hit = engine::Physics::Raycast(ray.origin, ray.direction, cam->farClipPlane);
        engine::Object* first = hit ? hit->object() : nullptr;
        // A hit on a child counts too, since the collider aimed at may itself sit on a child.
        if (!first || !(first == target || first->transform().IsChildOf(target->transform()))) {
          why = "something stands in front of '" + name + "'";
          return false;
        }
        engine::Input& in = engine::Input::Get();
        // The pointer moves before the button goes down, so the click belongs to the pixel just
        // tested.
        in.MoveMouse(glm::vec2(screen));
        in.PressMouse(0);
        in.ReleaseMouse(0);
        return true;
      },
      Script::Kind::Waits);
}
