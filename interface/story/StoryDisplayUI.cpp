/*
 * Plays one story node: Display starts a typing routine and, when there is a picture, a fade
 * routine. The typing routine shows the text, ticks until _progressSpeedUp turns positive, offers
 * the options and may then advance by itself. Both the end of the text animation and an outside
 * ProgressSpeedUp call use that one number to end the typing. Ticks and auto-play waits hold while
 * the game logic is paused.
 */
#include "interface/story/StoryDisplayUI.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/report.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/procedure/ProcedureComponent.h"
#include "interface/story/StoryUIForm.h"

namespace {

// A fade toward 1 by a fraction of the rest never gets there in floats; this close is the same colour.
constexpr float kOpaqueEnough = 0.5f / 255.0f;

std::string WithoutMarker(std::string text, bool& found) {
  found = false;
  const std::string_view marker = StoryDisplayUI::kNotAutoSkip;
  // The search resumes where the marker was cut out, so neighbouring markers all go:
  // "a<notautoskip><notautoskip>b" becomes "ab".
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.erase(at, marker.size());
    found = true;
  }
  return text;
}

}  // namespace

void StoryDisplayUI::Awake() {
  DisplayUI::Awake();
  settingMgr = SettingManager::Instance();
  if (engine::UiImage* image = displayImage.get()) {
    image->object().SetActive(false);
    image->color = glm::vec4(0.0f);
  }
  if (engine::TextAnimator* anim = textAnimation.get()) {
    anim->onFinished.Add({this, &StoryDisplayUI::OnTextAnimationFinished});
    // Remembers the animator actually hooked, so OnDestroy unhooks the right one even if
    // textAnimation has been reassigned.
    listenedAnimation_ = anim;
  }
}

void StoryDisplayUI::OnDestroy() {
  if (engine::TextAnimator* anim = listenedAnimation_.get())
    anim->onFinished.Remove({this, &StoryDisplayUI::OnTextAnimationFinished});
}

void StoryDisplayUI::OnTextAnimationFinished() { _progressSpeedUp = 1.0f; }

void StoryDisplayUI::ProgressSpeedUp(float speed) { _progressSpeedUp += speed; }

void StoryDisplayUI::Display(DisplayNode* node) {
  _progressSpeedUp = 0.0f;
  auto* story = engine::Cast<StoryDisplayNode>(node);
  engine::Text* label = textUI.get();
  if (!label || !story) return;
  std::string text = story->GetStoryText();
  // The old typing must stop first, or it could end later and offer options on top of the new
  // text.
  if (_typeEffectCoroutine.running()) StopRoutine(_typeEffectCoroutine);
  // An empty text would leave the screen waiting for a finish that never comes: the old text goes and
  // the typing finishes at once, so the node's options (or "next") are offered.
  if (text.empty()) label->SetText("");
  _typeEffectCoroutine = StartRoutine(TypeEffect(std::move(text)));
  if (engine::UiImage* image = displayImage.get()) {
    auto* picture = engine::Cast<engine::Texture2D>(story->backgroundImage.get());
    image->object().SetActive(picture != nullptr);
    if (picture) {
      // The first sight of a picture inserts an empty entry, which the next line fills; later
      // nodes with the same picture reuse the sprite.
      engine::Ref<engine::Sprite>& sprite = sprites_[picture];
      if (!sprite) sprite = engine::Sprite::Create(picture, glm::vec4(0.0f), glm::vec2(0.0f));
      if (_showImageCoroutine.running()) StopRoutine(_showImageCoroutine);
      _showImageCoroutine = StartRoutine(ShowImage(sprite.get()));
      engine::Report("picture", picture->path().empty() ? picture->name : picture->path());
    }
  }
  if (engine::AudioClipAsset* sound = story->sound.get())
    if (AudioComponent* audio = GameEntry::Audio()) audio->PlaySound(sound, 1.0f);
}

engine::Routine StoryDisplayUI::TypeEffect(std::string text) {
  // The framework's one-frame wait: the next physics step, then the end of the frame.
  co_await engine::NextFixedStep();
  co_await engine::EndOfFrame();
  if (text.empty()) {
    co_await engine::EndOfFrame();
    ShowOption();
    co_return;
  }
  bool marked = false;
  text = WithoutMarker(std::move(text), marked);
  const bool autoPlay = !marked;
  engine::Text* label = textUI.get();
  if (!label) co_return;
  label->SetText(text);
  // Cleared again after the waits, so a speed-up meant for the previous text does not cut this one
  // short.
  _progressSpeedUp = 0.0f;
  if (GlyphraAnimator* glyphs = animator.get()) glyphs->DisplaySentence(text);
  engine::Report("text", StoryReportLine(label->label().parsedText()));
  co_await engine::EndOfFrame();
  // References are fetched anew after a wait, since the label may have been destroyed meanwhile.
  label = textUI.get();
  if (!label) co_return;

  const GameSetting& setting = (settingMgr ? settingMgr : SettingManager::Instance())->setting;
  engine::TextAnimator* anim = textAnimation.get();
  // Without an animation nothing would ever end the ticks: such a label types like the setting off.
  if (setting.enableTextAnimation && anim && anim->slotCount() > 0) {
    _progressSpeedUp = 0.0f;
    anim->Play(engine::Random::Get().Range(0, anim->slotCount()));
    const int n = VisibleLimit();
    // Thirty visible characters at 0.1 s each give a 3 s animation with a tick about every 0.1 s.
    // With no visible characters the interval is 0 and the loop steps once per frame.
    const float d = textDelayTime * float(n);
    anim->SetDuration(d);
    float volume = 0.5f;
    const double interval = n > 0 ? DesignerSeconds(textDelayTime) : 0.0;  // d / n
    const std::u32string parsed = engine::DecodeUtf8(label->label().parsedText());
    long index = 0;
    for (;;) {
      // Reached both when the animation finishes and when the player hurries it.
      if (_progressSpeedUp > 0.0f) {
        if (engine::TextAnimator* a = textAnimation.get()) a->Stop();
        co_await engine::EndOfFrame();
        break;
      }
      // While the gate is closed the loop does not look at the speed-up; one made then takes
      // effect after the gate opens and one more tick has passed.
      co_await engine::WaitUntil([this] { return TickGateOpen(); });
      // The ticks grow quieter down to a floor: from 0.5, with a fixed step of 0.02, volume
      // reaches 0.1 after twenty ticks and stays there.
      volume = std::max(volume, 0.1f);
      char32_t character = 0;
      // The size is cast to a signed type before the subtraction, so an empty text gives -1 and
      // nothing is read. Once the index stops, ticks carry 0 and sound like ordinary typing.
      if (index < long(parsed.size()) - 1) character = parsed[size_t(index++)];
      Tick(volume, character);
      volume -= engine::time().fixedDeltaTime;
      if (interval > 0.0)
        co_await engine::WaitRealSeconds(interval);
      else
        co_await engine::NextFrame();
    }
  } else {
    co_await engine::EndOfFrame();
  }
  ShowOption();

  StoryUIForm* form = ParentUIForm.get();
  // Auto-play comes after ShowOption, because the branches below depend on how many options are
  // offered. Two or more match neither branch, so the player has to choose.
  if (!setting.enableAutoPlayStory || !autoPlay || !form) co_return;
  const double m = double(VisibleLimit());
  if (form->CurrentOptionCount() == 0) {
    // The wait grows with the square root of the length: 36 visible characters give 6 / 3 = 2 s
    // here, and 6 * 0.5 = 3 s when there is a single option. The lambda may hold references to
    // these locals, as they live in the suspended routine's frame.
    double left = std::sqrt(m) / 3.0, last = engine::time().realtimeSinceStartup;
    co_await engine::WaitUntil([this, &left, &last] { return AutoPlayWaitOver(left, last); });
    if (StoryUIForm* f = ParentUIForm.get()) f->SwitchNextNarrativeNode();
  }
  form = ParentUIForm.get();
  if (form && form->CurrentOptionCount() == 1) {
    double left = std::sqrt(m) * 0.5, last = engine::time().realtimeSinceStartup;
    co_await engine::WaitUntil([this, &left, &last] { return AutoPlayWaitOver(left, last); });
    if (StoryUIForm* f = ParentUIForm.get()) {
      std::vector<OptionNode*> options = f->CurrentOptionNodes();
      if (!options.empty() && options.back()) options.back()->SwitchNextDefaultNode();
    }
  }
}

int StoryDisplayUI::VisibleLimit() {
  engine::Text* label = textUI.get();
  if (!label) return 0;
  const int limit = label->label().maxVisibleCharacters();
  // No limit set: every character of the text is visible.
  return limit == INT_MAX ? label->label().textInfo().characterCount : std::max(limit, 0);
}

bool StoryDisplayUI::LogicRunning() {
  // The procedure is kept once found in play; until then each call looks again, so a view created
  // before play begins still picks it up.
  if (!logicProcedure)
    if (ProcedureComponent* machine = GameEntry::Procedure())
      if (ProcedureBase* current = machine->CurrentProcedure(); current && current->InGame())
        logicProcedure = engine::Ref<ProcedureBase>(current);
  // Outside the game-logic procedure (a bare scene, a test) nothing pauses the story.
  return logicProcedure ? logicProcedure->InGame()->IsLogicRunning() : true;
}

bool StoryDisplayUI::TickGateOpen() {
  StoryUIForm* form = ParentUIForm.get();
  return LogicRunning() && (!form || form->IsDisplayVisible());
}

// Real time, as the typing ticks count it, but only while the game logic runs: under the pause menu, a save
// or load screen or an advert the story does not move on by itself.
bool StoryDisplayUI::AutoPlayWaitOver(double& left, double& last) {
  const double now = engine::time().realtimeSinceStartup;
  if (LogicRunning()) left -= now - last;
  // Updated while paused too, so paused time is never charged: with 2 s left, 0.5 s running and
  // then 10 s paused leave 1.5 s.
  last = now;
  return left <= 1e-6;
}

void StoryDisplayUI::Tick(float volume, char32_t character) {
  AudioComponent* audio = GameEntry::Audio();
  if (!audio) return;
  // A line break without its own clip stays silent rather than falling back to the typing sound.
  if (character == U'\n') {
    if (engine::AudioClipAsset* clip = enterAudioClip.get()) audio->PlaySound(clip, 1.0f);
  } else if (engine::AudioClipAsset* clip = typeAudioClip.get()) {
    audio->PlaySound(clip, volume);
  }
}

engine::Routine StoryDisplayUI::ShowImage(engine::Sprite* sprite) {
  engine::Ref<engine::Sprite> picture(sprite);
  if (engine::UiImage* image = displayImage.get()) {
    // Made transparent before the sprite is swapped, so the new picture does not flash at the old
    // opacity.
    image->color = glm::vec4(0.0f);
    image->SetSprite(picture.get());
  }
  co_await engine::EndOfFrame();
  for (;;) {
    engine::UiImage* image = displayImage.get();
    if (!image) co_return;
    if (image->color.a >= 1.0f - kOpaqueEnough) break;
    // Each frame covers a share of what remains: at 0.02 s per frame alpha goes 0, 0.2, 0.36. The
    // clamp keeps a frame longer than 0.1 s from overshooting 1.
    const float f = std::clamp(engine::time().deltaTime * 10.0f, 0.0f, 1.0f);
    image->color += (glm::vec4(1.0f) - image->color) * f;
    co_await engine::NextFrame();
  }
  // Closes the small gap the threshold leaves, so the picture ends exactly opaque white.
  if (engine::UiImage* image = displayImage.get()) image->color = glm::vec4(1.0f);
}

// Sprites, routine handles and the cached procedure stay out, since they are built while the view
// runs.
void StoryDisplayUI::Reflect(engine::Archive& a) {
  DisplayUI::Reflect(a);
  a("animator", animator);
  a("textAnimation", textAnimation);
  a("displayImage", displayImage);
  a("textUI", textUI);
  a("textDelayTime", textDelayTime);
  a("typeAudioClip", typeAudioClip);
  a("enterAudioClip", enterAudioClip);
}
