// Doors, lids and drawers: a click swings a part about one axis (away from the player) or slides it
// between two markers; anything staying in contact stops it.
#pragma once

#include "world/interactive/InteractiveObject.h"

enum class MotionType { Swing = 0, Move = 1 };
ENGINE_ENUM_VALUES(MotionType, Swing, Move)
enum class SwingAxis { Up = 0, Right = 1, Forward = 2 };
ENGINE_ENUM_VALUES(SwingAxis, Up, Right, Forward)
enum class SwingDirection { LeftSide = 0, RightSide = 1 };
ENGINE_ENUM_VALUES(SwingDirection, LeftSide, RightSide)

struct MotionEvent {
  engine::BoundEvent onMotionStartEvent, onMotionBreakEvent, onMotionStopEvent, onMotionOpenEvent,
      onMotionCloseEvent;

  void Reflect(engine::Archive& a) {
    a("onMotionStartEvent", onMotionStartEvent);
    a("onMotionBreakEvent", onMotionBreakEvent);
    a("onMotionStopEvent", onMotionStopEvent);
    a("onMotionOpenEvent", onMotionOpenEvent);
    a("onMotionCloseEvent", onMotionCloseEvent);
  }
};

struct MotionInteractiveTips {
  InteractiveTips openTips{"开启"};    // hover, when the next click opens
  InteractiveTips closeTips{"关闭"};   // hover, when the next click closes
  InteractiveTips openedTips{"已开"};  // click, after opening
  InteractiveTips closedTips{"已关"};  // click, after closing

  void Reflect(engine::Archive& a) {
    a("openTips", openTips);
    a("closeTips", closeTips);
    a("openedTips", openedTips);
    a("closedTips", closedTips);
  }
};

class InteractiveMotionObject : public InteractiveObject {
  ENGINE_TYPE(InteractiveMotionObject, InteractiveObject)
 public:
  MotionInteractiveTips _motionInteractiveTips;
  engine::Ref<engine::Object> motionPart;  // the moving part
  float actionSpeed = 0.0f;
  MotionType motionType = MotionType::Swing;
  SwingAxis swingAxis = SwingAxis::Up;
  float originAngle = 0.0f;  // closed, degrees
  float leftSideAngle = 90.0f;
  float rightSideAngle = -90.0f;
  engine::Ref<engine::Object> originOffset, targetOffset;  // the closed and open markers of a slide
  MotionEvent motionEvent;

  bool IsOpenStatus() const { return _isOpen; }
  void IsOpenStatus(bool v) { _isOpen = v; }
  bool InMotion() const { return _inMotion; }

  void SwingObject(float angle);
  void SwingObjectFrom(SwingDirection direction);
  void MoveObject();
  // Stops a running motion where it is; the open state keeps where it was heading.
  void EndAllAction();

  void OnMouseInteractiveClick() override;
  void OnCollisionStay(engine::Collision& collision) override;
  void OnTriggerStay(engine::Collider* other) override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Swing(float angle);
  engine::Routine Slide(engine::Ref<engine::Object> target);
  void ReportState() const;

  engine::RoutineHandle swingRoutine, moveRoutine;
  bool _isOpen = false;
  bool _inMotion = false;
};

// Pickables that come to lie in it move with it; taken out of its volume, they go free.
class DrawerContainer : public engine::Behaviour {
  ENGINE_TYPE(DrawerContainer, engine::Behaviour)
 public:
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnCollisionExit(engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void Adopt(engine::Object& other);
  void Release(engine::Object& other);
};

struct CombineInfo {
  glm::vec3 offset{0.0f};                     // the local position given to the accepted object
  engine::Ref<engine::Object> combineTarget;  // the object accepted

  glm::vec3 Offset() const { return offset; }
  engine::Object* CombineTarget() const { return combineTarget.get(); }
  void Reflect(engine::Archive& a) {
    a("offset", offset);
    a("combineTarget", combineTarget);
  }
};

// Accepts a listed carried object when clicked, fixing it in place at its offset.
class CombineObject : public InteractiveObject {
  ENGINE_TYPE(CombineObject, InteractiveObject)
 public:
  std::vector<CombineInfo> combineInfo;
  engine::BoundEvent CombineFail;

  bool CanCombine() const;
  CombineInfo GetCombineInfo(const engine::Object* obj) const;
  CombineInfo TryCombineObject(const engine::Object* obj);

  void OnMouseInteractiveEnter() override;
  void OnMouseInteractiveClick() override;
  void Reflect(engine::Archive& a) override;
};
