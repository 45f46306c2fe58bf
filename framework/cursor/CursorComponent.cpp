/*
 * Keeps one cursor object alive across scene loads and switches its image on primary-button
 * changes. Awake settles which copy survives, Start sets the default image, and Update then reacts
 * only in frames where the button goes down or up.
 */
#include "framework/cursor/CursorComponent.h"

#include "engine/input/mouse.h"

void CursorComponent::Awake() {
  // A reloaded entry scene brings a second copy: the kept one stays in use.
  for (CursorComponent* other : world().FindAll<CursorComponent>())
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      return;
    }
  world().KeepAcrossLoads(object());
}

void CursorComponent::Start() {
  engine::Cursor::Get().Set(defaultCursorIcon.get(), glm::vec2(0.0f), engine::CursorMode::Auto);
}

void CursorComponent::Update() {
  const engine::Mouse& mouse = engine::Mouse::Get();
  engine::Cursor& cursor = engine::Cursor::Get();
  if (mouse.primaryPressed()) cursor.Set(downCursorIcon.get(), glm::vec2(0.0f), engine::CursorMode::Auto);
  // Tested after the press, so a click that begins and ends within one frame leaves the default
  // image.
  if (mouse.primaryReleased()) cursor.Set(defaultCursorIcon.get(), glm::vec2(0.0f), engine::CursorMode::Auto);
}

void CursorComponent::Reflect(engine::Archive& a) {
  ComponentBase::Reflect(a);
  a("defaultCursorIcon", defaultCursorIcon);
  a("downCursorIcon", downCursorIcon);
}
