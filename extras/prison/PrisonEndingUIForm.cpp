/*
 * Runs the ending screen with two routines side by side, one fading the whole canvas group and one
 * playing the transition between panels. The game logic's events start both, and the transition's
 * callback fills in the result once its time is up. Back resets the game, plays the reverse
 * transition and only then fades out. Starting a fade or a transition stops the previous one of
 * its kind.
 */
#include "extras/prison/PrisonEndingUIForm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/report.h"
#include "engine/core/white_space.h"
#include "engine/data/archive.h"

namespace {

// A report line reads as one line.
std::string OneLine(std::string s) {
  // Replaced one for one, so a carriage return and line feed pair becomes two spaces.
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

void PrisonEndingUIForm::Awake() {
  if (PrisonGameLogic* l = logic.get()) {
    l->OnEndingFired.Add({this, &PrisonEndingUIForm::DisplayEnding});
    l->OnCheatEnding.Add({this, &PrisonEndingUIForm::DisplayCheatEnding});
  }
  Show(animPanel.get(), false);
  Show(endingPanel.get(), false);
  Show(finishPanel.get(), false);
  // Besides being transparent, the group must let clicks through, or the unseen screen would catch
  // those meant for the game.
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->alpha = 0.0f;
    g->interactable = false;
    g->blocksRaycasts = false;
  }
  if (engine::Button* b = backButton.get()) b->onClick.Add({this, &PrisonEndingUIForm::Back});
}

void PrisonEndingUIForm::OnDestroy() {
  if (PrisonGameLogic* l = logic.get()) {
    l->OnEndingFired.Remove({this, &PrisonEndingUIForm::DisplayEnding});
    l->OnCheatEnding.Remove({this, &PrisonEndingUIForm::DisplayCheatEnding});
  }
  if (engine::Button* b = backButton.get()) b->onClick.Remove({this, &PrisonEndingUIForm::Back});
}

void PrisonEndingUIForm::Show(engine::RectTransform* panel, bool shown) {
  if (panel) panel->object().SetActive(shown);
}

void PrisonEndingUIForm::DisplayEnding(PrisonGameEnding ending) {
  // Kept in a member because the text is written only after the animation, when the argument is
  // long gone.
  current_Ending = std::move(ending);
  Fade(1, nullptr);
  PlayAnim(PositiveAnimName, true, [this] { UpdateEndingDescription(); });
}

void PrisonEndingUIForm::DisplayCheatEnding() {
  Fade(1, nullptr);
  // Play has just shown the ending panel when it calls this, so the cheat's version hides it again
  // and puts the finish panel in its place.
  PlayAnim(PositiveAnimName, true, [this] {
    Show(endingPanel.get(), false);
    Show(finishPanel.get(), true);
    std::string words;
    if (engine::RectTransform* panel = finishPanel.get())
      for (engine::Text* t : panel->object().GetComponentsInChildren<engine::Text>())
        if (!t->text().empty() && words.empty()) words = t->text();
    engine::Report("prison", "finish " + OneLine(words));
  });
}

void PrisonEndingUIForm::UpdateEndingDescription() {
  // A chosen set that is not in the table arrives as an ending with an empty description and gets
  // the fallback text here.
  const std::string& text =
      engine::IsBlank(current_Ending.description) ? fallBackDescription : current_Ending.description;
  if (engine::Text* label = descriptionText.get()) label->SetText(text);
  engine::Report("prison", "ending " + OneLine(text));
}

void PrisonEndingUIForm::Back() {
  // The game is reset while this screen still covers it, so its panel is ready again when the fade
  // uncovers it.
  if (PrisonGameLogic* l = logic.get()) l->ResetGame();
  PlayAnim(ReverseAnimName, false, [this] { fadeOut(); });
}

void PrisonEndingUIForm::PlayAnim(const std::string& animName, bool status, std::function<void()> callback) {
  // Stopping the running transition first keeps its callback from changing the panels in the
  // middle of the new one.
  StopRoutine(playAnimationCor);
  // An inactive screen starts nothing: neither the callback nor OnEndingAnim follows.
  if (!object().activeInHierarchy()) return;
  playAnimationCor = StartRoutine(Play(animName, status, std::move(callback)));
  OnEndingAnim.Invoke();
}

// The name and callback are taken by value, since the routine outlives the call that started it
// and references to the caller's arguments could dangle after the wait.
engine::Routine PrisonEndingUIForm::Play(std::string animName, bool status, std::function<void()> callback) {
  const std::string& info = status ? PositiveInfo : ReverseInfo;
  if (engine::Text* label = AnimInfoText.get()) label->SetText(info);
  engine::Report("prison", info);
  Show(animPanel.get(), true);
  Show(endingPanel.get(), false);
  if (engine::Animator* anim = endingAnim.get()) anim->Play(animName);
  // The set time, not the length of the clip, decides when the panels change.
  co_await engine::WaitRealSeconds(float(animTime));
  // Forward, the ending panel takes over. In reverse the animation panel stays up, so there is
  // something to fade out. The callback comes last and can override either choice.
  Show(animPanel.get(), !status);
  Show(endingPanel.get(), status);
  if (callback) callback();
}

void PrisonEndingUIForm::Fade(int alpha, std::function<void()> callback) {
  StopRoutine(fadeCor);
  if (!object().activeInHierarchy()) return;
  fadeCor = StartRoutine(Fading(float(alpha), std::move(callback)));
}

engine::Routine PrisonEndingUIForm::Fading(float target, std::function<void()> callback) {
  engine::CanvasGroup* g = canvasGroup.get();
  // Input is switched at once, not at the end of the fade: a screen fading out takes no more
  // clicks.
  if (g) {
    g->interactable = target > 0.0f;
    g->blocksRaycasts = target > 0.0f;
  }
  // The group is fetched anew after each frame, as it may be gone by then. Each step covers a
  // share of the gap that is left: at speed 10 and 0.02 s a frame, alpha goes 0, 0.2, 0.36 and so
  // on, coming within 0.1 of 1 after eleven steps. The line after the loop sets the exact target.
  // The clamp keeps a long frame from overshooting.
  while ((g = canvasGroup.get()) && std::fabs(g->alpha - target) > 0.1f) {
    g->alpha += (target - g->alpha) * std::clamp(engine::time().deltaTime * fadeSpeed, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  if ((g = canvasGroup.get())) g->alpha = target;
  if (callback) callback();
}

void PrisonEndingUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("logic", logic);
  a("fadeSpeed", fadeSpeed);
  a("canvasGroup", canvasGroup);
  a("fallBackDescription", fallBackDescription);
  a("animPanel", animPanel);
  a("endingPanel", endingPanel);
  a("finishPanel", finishPanel);
  a("descriptionText", descriptionText);
  a("backButton", backButton);
  a("endingAnim", endingAnim);
  a("animTime", animTime);
  a("PositiveAnimName", PositiveAnimName);
  a("ReverseAnimName", ReverseAnimName);
  a("AnimInfoText", AnimInfoText);
  a("PositiveInfo", PositiveInfo);
  a("ReverseInfo", ReverseInfo);
  a("OnEndingAnim", OnEndingAnim);
}
