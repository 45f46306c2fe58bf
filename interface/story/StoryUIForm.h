// The story screen: follows the story player's node changes, hands each node to the views of its kind,
// shows one button per option once a view has finished, and moves on at a tap.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "story/narrative/NarrativeManager.h"

class DisplayUI;
class OptionUI;

class StoryUIForm : public engine::Behaviour {
  ENGINE_TYPE(StoryUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::RectTransform> optionPanel;  // active only while the node has options
  engine::Ref<engine::RectTransform> optionRoot;   // option buttons are made under it
  engine::Ref<engine::Template> optionPrefab;      // one option button, carrying an OptionUI
  std::vector<engine::Ref<DisplayUI>> displayUis;  // in designer order
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::UiEvent<> OnDisplayEvent;  // after the views were handed a node
  engine::UiEvent<> OnNextEvent;     // by every accepted next operation
  bool CanOperate = false;           // a view of the current node has finished

  // The pool of option buttons made so far (grows, never shrinks).
  const std::vector<engine::Ref<OptionUI>>& OptionUis() const { return m_Options; }
  // The options of the current node (an entry reads as nothing once its graph copy is gone).
  std::vector<OptionNode*> CurrentOptionNodes() const;
  int CurrentOptionCount() const { return int(_currentOptionNodes.size()); }

  // The node-change handler: gathers the options now, hands the node to the views at the frame's end.
  void UpdateNarrativeUI(DisplayNode* node);
  // The next operation: with options the buttons are shown again, without them the story moves on.
  void SwitchNextNarrativeNode();
  // Takes an option (the option buttons call it); only once a view has finished.
  void MakeOption(OptionNode* option);
  // The finish handler of every view.
  void TryUpdateOptionButton();
  void Show();
  void Hide();
  // The canvas group exists and its alpha is exactly 1.
  bool IsDisplayVisible() const;
  // A node change has come and its node is not handed to the views yet (that happens at the frame's end).
  bool IsUpdating() const { return _updateStoryUICoroutine.running(); }

  // Creation: subscribes to the story player's node changes and wires every view.
  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine UpdateStoryUI(engine::Ref<DisplayNode> node);
  void GatherOptions(DisplayNode* node);
  void HideOptionButtons();
  void UpdateDisplay(DisplayNode* node);
  void ReportOptions();

  std::vector<engine::Ref<OptionUI>> m_Options;
  std::vector<engine::Ref<OptionNode>> _currentOptionNodes;
  engine::RoutineHandle _updateStoryUICoroutine;
  engine::Ref<NarrativeManager> player_;  // the story player subscribed to
  bool optionsReported_ = true;           // the option list of the node shown was printed
  bool prefabWarned_ = false;
};

// A story text as one report line: line breaks become " / ", trailing ones are dropped.
std::string StoryReportLine(const std::string& text);
