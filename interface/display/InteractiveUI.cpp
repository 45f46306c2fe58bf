/*
 * Holds the music paused while a panel is open and steers the story when it leaves.
 * CloseInteractive is the plain way out; the SwitchTo methods close through CloseForSwitch first
 * and then redirect the running story.
 */
#include "interface/display/InteractiveUI.h"

#include "engine/core/log.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "story/narrative/NarrativeManager.h"

void InteractiveUI::Awake() {
  if (AudioComponent* audio = GameEntry::Audio()) {
    audio->PauseAllMusic();
    // Noted only when a pause was really made, so ReleaseMusic never gives back one that was not
    // taken.
    holdsMusicPause_ = true;
  }
}

void InteractiveUI::ReleaseMusic() {
  if (!holdsMusicPause_) return;
  // Cleared first, so a close followed by destruction lifts the pause only once.
  holdsMusicPause_ = false;
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

void InteractiveUI::OnDestroy() { ReleaseMusic(); }

void InteractiveUI::CloseInteractive() {
  // A second close (a double tap, two drops in one frame) would move the story on twice.
  if (closed_) return;
  // Set before the event is raised, so a handler that closes the panel again returns at once.
  closed_ = true;
  ReleaseMusic();
  ONInteractiveClosed.Invoke();
}

void InteractiveUI::CloseForSwitch() {
  // The flag stands only while the handlers run, which is when they read it. On a panel already
  // closed no event is raised, but the callers still carry out their switch.
  switching_ = true;
  CloseInteractive();
  switching_ = false;
}

void InteractiveUI::SwitchToNode(DisplayNode* targetNode) {
  CloseForSwitch();
  NarrativeGraph* copy = NarrativeManager::Instance()->Graph();
  if (!copy) return;
  if (!targetNode) {
    copy->SwitchNode(static_cast<DisplayNode*>(nullptr));
    return;
  }
  // Designer data names the authored node; the running copy has its own with the same guid.
  auto* own = engine::Cast<DisplayNode>(copy->FindNodeByGuid(targetNode->internal_guid));
  if (!own) {
    engine::LogWarning("InteractiveUI on '" + name() + "': the running story has no display node " +
                       targetNode->internal_guid);
    return;
  }
  copy->SwitchNode(own);
}

void InteractiveUI::SwitchToNodeByGuid(std::string guid) {
  if (guid.empty()) {
    SwitchToNode(nullptr);
    return;
  }
  NarrativeGraph* copy = NarrativeManager::Instance()->Graph();
  auto* own = copy ? engine::Cast<DisplayNode>(copy->FindNodeByGuid(guid)) : nullptr;
  if (!own) {
    // An unknown guid still closes the panel, yet the story stays at its node.
    CloseForSwitch();
    engine::LogWarning("InteractiveUI on '" + name() + "': the running story has no display node " + guid);
    return;
  }
  SwitchToNode(own);
}

void InteractiveUI::SwitchToGraph(NarrativeGraph* targetGraph) {
  CloseForSwitch();
  NarrativeManager::Instance()->PlayNarrative(targetGraph);
}
