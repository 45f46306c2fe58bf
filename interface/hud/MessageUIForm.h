// The play message panel (one queued message at a time, pausing the game logic while shown) and
// the notices that slide in and out one after another.
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "framework/event/EventArgs.h"

class NotifyUI;

class MessageUIForm : public engine::Behaviour {
  ENGINE_TYPE(MessageUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Text> msgText;
  // The panel: its opacity, input blocking and active state. Keep it on a child object, so hiding it
  // does not stop this component's routines.
  engine::Ref<engine::CanvasGroup> messagePanelCanvasGroup;
  engine::RoutineHandle _fadeCanvasGroupCor;
  engine::Ref<engine::Template> notifyPrefab;          // a NotifyUI template; none: no notices
  engine::Ref<engine::RectTransform> notifySpawnPos;   // optional
  engine::Ref<engine::RectTransform> notifyTargetPos;  // optional
  float fadeSpeed = 3.0f;
  float tweenSpeed = 4.0f;
  float showTime = 1.0f;  // scaled seconds a notice stays
  bool notifyShowing = false;

  // Pauses the game logic and fades the panel in.
  void ShowPanel();
  // Fades the panel out, then resumes the game logic.
  void HidePanel();
  // Shows the oldest queued message, or hides the panel when none is queued.
  void NextMessage();
  // HidePanel after `time` seconds of real time.
  void WaitToHidePanel(float time);
  void MessagePushedHandler(EventArgs& e);

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void ShowMessageUI();
  void SpawnNotifyUI(const std::string& notify, const engine::Sprite* image);
  void MessagePopedHandler(EventArgs& e);
  void NotifyPushedHandler(EventArgs& e);
  // The live panel of the scene, which may not be the instance that subscribed.
  static MessageUIForm* Live();

  engine::Routine FadeCanvasGroup(engine::Ref<engine::CanvasGroup> group, float target, float speed,
                                  bool show);
  engine::Routine WaitToHide(float time);
  engine::Routine NotifyRoutine(std::string notify, engine::Ref<engine::Sprite> image);
  engine::Routine HideNotify(engine::Ref<NotifyUI> notice);
};
