// What the look ray publishes while it rests on something usable: a short text and an optional icon,
// and the configuration records every interactive object shares.
#pragma once

#include <memory>
#include <string>

#include "engine/core/enum_values.h"
#include "engine/data/archive.h"
#include "engine/events/bound.h"
#include "engine/ui/sprite.h"

struct InteractiveTips {
  std::string info;
  engine::Ref<engine::Sprite> icon;  // may be empty

  InteractiveTips() = default;
  InteractiveTips(std::string info_, engine::Sprite* icon_ = nullptr) : info(std::move(info_)), icon(icon_) {}
  const std::string& Info() const { return info; }
  engine::Sprite* Icon() const { return icon.get(); }

  void Reflect(engine::Archive& a) {
    a("info", info);
    a("icon", icon);
  }
};

// Shared, not copied: code that changes the tips of one object changes what its owner publishes.
struct InteractiveHighlightConfig {
  InteractiveTips activeTips;  // published on hover
  InteractiveTips clickTips;   // published on click

  const InteractiveTips& ActiveTips() const { return activeTips; }
  void ActiveTips(const InteractiveTips& t) { activeTips = t; }
  const InteractiveTips& ClickTips() const { return clickTips; }
  void ClickTips(const InteractiveTips& t) { clickTips = t; }

  void Reflect(engine::Archive& a) {
    a("activeTips", activeTips);
    a("clickTips", clickTips);
  }
};

struct InteractiveGeneralConfig {
  float interactiveDistance = 0.0f;  // the reach, in world units
  std::shared_ptr<InteractiveHighlightConfig> highlightConfig =
      std::make_shared<InteractiveHighlightConfig>();

  float InteractiveDistance() const { return interactiveDistance; }
  InteractiveHighlightConfig& HighlightConfig() const { return *highlightConfig; }

  void Reflect(engine::Archive& a) {
    a("interactiveDistance", interactiveDistance);
    a("highlightConfig", *highlightConfig);
  }
};

enum class InteractiveEventTriggerType { Repeat = 0, Once = 1, Condition = 2 };
ENGINE_ENUM_VALUES(InteractiveEventTriggerType, Repeat, Once, Condition)

class InteractiveEvent {
 public:
  InteractiveEventTriggerType triggerType = InteractiveEventTriggerType::Repeat;
  engine::BoundEvent eventAction;
  bool _isTriggered = false;

  // Repeat raises every time, Once the first time; Condition never raises here.
  void TriggerEvent();

  void Reflect(engine::Archive& a) {
    a("triggerType", triggerType);
    a("eventAction", eventAction);
  }
};

struct InteractiveEventConfig {
  InteractiveEvent onMouseInteractiveEnter;
  InteractiveEvent onMouseInteractiveClick;
  InteractiveEvent onMouseInteractiveExit;

  InteractiveEvent& OnMouseInteractiveEnter() { return onMouseInteractiveEnter; }
  InteractiveEvent& OnMouseInteractiveClick() { return onMouseInteractiveClick; }
  InteractiveEvent& OnMouseInteractiveExit() { return onMouseInteractiveExit; }

  void Reflect(engine::Archive& a) {
    a("onMouseInteractiveEnter", onMouseInteractiveEnter);
    a("onMouseInteractiveClick", onMouseInteractiveClick);
    a("onMouseInteractiveExit", onMouseInteractiveExit);
  }
};

// What the look ray acts on.
class IMouseInteractiveEnter {
 public:
  virtual ~IMouseInteractiveEnter() = default;
  virtual void OnMouseInteractiveEnter() = 0;
};
class IMouseInteractiveClick {
 public:
  virtual ~IMouseInteractiveClick() = default;
  virtual void OnMouseInteractiveClick() = 0;
};
class IMouseInteractiveExit {
 public:
  virtual ~IMouseInteractiveExit() = default;
  virtual void OnMouseInteractiveExit() = 0;
};
