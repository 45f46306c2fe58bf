// The pause title's easter egg: clicks show a sequence of lines, then make the title jump about.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"

// A box by centre and size; the title jumps within its x and y extents.
struct PosBound {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
  void Reflect(engine::Archive& a) {
    a("center", center);
    a("size", size);
  }
};

class PauseUIFormEasterEggs : public engine::Behaviour {
  ENGINE_TYPE(PauseUIFormEasterEggs, engine::Behaviour)
 public:
  static constexpr double kClickBlockSeconds = 0.5;

  engine::Ref<engine::Text> pauseDialogueText;
  std::vector<std::string> firstPhasePauseTitleDialogues;
  PosBound randomPosBound;
  bool enableClickDialogueText = true;
  bool firstPhaseDialoguesTriggered = false;
  int index = 0;
  glm::vec2 lastPos{0.0f};
  std::string originDialogueText;

  // Designer-bound to a click on the title.
  void PauseDialogueTextClicked();

  void Awake() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine BlockClicks();
  void EndBlock();
  void MoveToRandomPos();
  bool AllShown() const { return index >= int(firstPhasePauseTitleDialogues.size()); }

  engine::RoutineHandle block_;
  bool blocking_ = false;
};
