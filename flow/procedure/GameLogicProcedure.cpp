/*
 * Runs a play session and links the state managers to the event bus. OnEnter joins both sides,
 * resumes the game, then restores the opened progress or resets the state. Manager callbacks are
 * re-sent as bus events, and some of those come back to handlers here that save counters and open
 * forms. LogicResume sets the story going only when paused_ is false and holds_ is empty, so a
 * pause and covering screens can overlap in any order. Leaving for another scene means writing the
 * target into the owner and changing to ChangeSceneProcedure.
 */
#include "flow/procedure/GameLogicProcedure.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/platform/platform.h"
#include "engine/ui/sprite.h"
#include "flow/procedure/ChangeSceneProcedure.h"
#include "flow/procedure/MainMenuProcedure.h"
#include "flow/progress/ProgressManager.h"
#include "framework/archive/Archive.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/audio/AudioComponent.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/ui/UIComponent.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingManager.h"
#include "state/inventory/InventoryManager.h"
#include "state/message/MessageSystem.h"
#include "state/overlay/Overlay.h"
#include "story/data/NarrativeData.h"
#include "story/narrative/NarrativeManager.h"
#include "world/input/InputManager.h"

namespace {

using Keys = Constant::SaveDataConstant;
using Forms = Constant::UIConstant;

void Open(const char* form) {
  if (UIComponent* ui = GameEntry::UI()) ui->OpenUIForm(form);
}

template <class T>
void FireOnBus(T&& args) {
  if (EventComponent* bus = GameEntry::Event()) bus->Fire(std::forward<T>(args));
}

// The message as text; nothing set reads as no message.
bool Set(const engine::Value& v) {
  // Only an unset value or a reference whose entity is gone counts as no message; an empty string
  // still counts as set.
  if (std::holds_alternative<std::monostate>(v)) return false;
  if (auto* ref = std::get_if<engine::Ref<engine::Entity>>(&v)) return ref->get() != nullptr;
  return true;
}

// Values other than strings give empty text, so a message that is a live entity is still
// announced, but without words.
std::string Text(const engine::Value& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// The stored count + 1 (a missing key counts as 0).
void Increment(SaveComponent& save, const char* key) {
  // Testing the key first means a new save needs no prepared counters: the first call stores 1,
  // the next 2.
  const int stored = save.HasKey(key) ? save.Load<int>(key) : 0;
  if (!save.Save(key, stored + 1))
    engine::LogWarning(std::string("play: the counter ") + key + " was not stored");
}

void DebugLog(const char* line) {
  if (engine::Platform::Get().debugBuild) engine::LogInfo(line);
}

// Screens the player opens over the story during play; the story waits behind them as it was.
bool HoldsStory(const std::string& form) {
  for (const char* name : {Forms::ProgressMenuKey, Forms::ProgressKeepMenuKey, Forms::StorySelectorMenuKey})
    if (form == name) return true;
  return false;
}

}  // namespace

void GameLogicProcedure::PauseGame() {
  // Set before the event goes out, so that a LogicResume called by a listener is refused.
  paused_ = true;
  FireOnBus(GamePauseEventArgs());
  GameManager::Instance()->PauseGame();
  LogicPause();
}

void GameLogicProcedure::ResumeGame() {
  // Has to be cleared before LogicResume, which returns early while it is true. Holds still count:
  // with a covering screen open, the game resumes but the story stays held.
  paused_ = false;
  FireOnBus(GameResumeEventArgs());
  GameManager::Instance()->ResumeGame();
  LogicResume();
}

void GameLogicProcedure::HoldLogic(const std::string& by) {
  // Each name is held at most once, so a form reported open twice needs only one release.
  if (std::find(holds_.begin(), holds_.end(), by) != holds_.end()) return;
  holds_.push_back(by);
  LogicPause();
}

void GameLogicProcedure::ReleaseLogic(const std::string& by) {
  auto it = std::find(holds_.begin(), holds_.end(), by);
  // A release without a matching hold changes nothing; in particular it does not resume logic that
  // was paused directly.
  if (it == holds_.end()) return;
  holds_.erase(it);
  // With two screens holding, closing the first leaves one name and the story waits; closing the
  // second empties the list and tries to resume.
  if (holds_.empty()) LogicResume();
}

void GameLogicProcedure::LogicPause() {
  // No reason is recorded here, so a direct call lasts only until the next LogicResume that finds
  // no pause and no hold. Use HoldLogic for a stop that must outlast other resumes.
  logicRunning = false;
  if (AudioComponent* audio = GameEntry::Audio()) audio->PauseAllMusic();
}

void GameLogicProcedure::LogicResume() {
  // The pause, or a screen or an advert still up over the story, keeps it held: a message that hides itself
  // under the pause menu must not set the story going again behind it.
  if (paused_ || !holds_.empty()) return;
  logicRunning = true;
  if (AudioComponent* audio = GameEntry::Audio()) audio->UnPauseAllMusic();
}

void GameLogicProcedure::OnUpdate(const ProcedureOwnerPtr&) {
  GameStatus now = GameManager::Instance()->Status;
  // Acts on changes only. A change to Paused made elsewhere runs the full pause here; other
  // changes are just recorded.
  if (now == status) return;
  status = now;
  if (now == GameStatus::Paused) PauseGame();
}

// --- entry and leave ---

void GameLogicProcedure::Join(bool join) {
  if (EventComponent* bus = GameEntry::Event()) {
    // The pointer argument is not read; its type alone lets the compiler deduce T. One list serves
    // both joining and leaving, so a handler added here is also removed.
    auto one = [&]<class T>(T*, void (GameLogicProcedure::*handler)(EventArgs&)) {
      if (join)
        bus->Subscription<T>(EventHandler{this, handler});
      else
        bus->UnSubscription<T>(EventHandler{this, handler});
    };
    one(static_cast<GamePauseEventArgs*>(nullptr), &GameLogicProcedure::OnGamePause);
    one(static_cast<GameResumeEventArgs*>(nullptr), &GameLogicProcedure::OnGameResume);
    one(static_cast<GameReloadedEventArgs*>(nullptr), &GameLogicProcedure::OnGameReloaded);
    one(static_cast<OnStoryEndingCompletedEventArgs*>(nullptr), &GameLogicProcedure::OnStoryEndingCompleted);
    one(static_cast<ArchiveCompletedEventArgs*>(nullptr), &GameLogicProcedure::OnArchiveCompletedEvent);
    one(static_cast<ShowAdSuccessEventArgs*>(nullptr), &GameLogicProcedure::OnShowAdSuccess);
    one(static_cast<OpenUIFormSuccessEventArgs*>(nullptr), &GameLogicProcedure::OnFormOpened);
    one(static_cast<CloseUIFormSuccessEventArgs*>(nullptr), &GameLogicProcedure::OnFormClosed);
  }
  // Leaving builds the delegate anew from the same object and method, so removal relies on equal
  // delegates matching. A capturing lambda in its place could not be found again.
  auto link = [join](auto& event, auto callback) {
    if (join)
      event.Add(callback);
    else
      event.Remove(callback);
  };
  using Self = GameLogicProcedure;
  EndingManager* endings = EndingManager::Instance();
  link(endings->OnGameSucceed, engine::Delegate<void(Ending*)>{this, &Self::OnGameSucceed});
  link(endings->OnGameOver, engine::Delegate<void(Ending*)>{this, &Self::OnGameOver});
  link(endings->OnGameEndingCompleted, engine::Delegate<void(Ending*)>{this, &Self::OnGameEndingCompleted});
  link(ArchiveManager::Instance()->OnArchiveCompleted,
       engine::Delegate<void(::Archive*)>{this, &Self::OnArchiveCompleted});
  using Message = engine::Delegate<void(const engine::Value&)>;
  link(MessageSystem::OnMessagePushed(), Message{this, &Self::OnMessagePushed});
  link(MessageSystem::OnMessagePoped(), Message{this, &Self::OnMessagePoped});
  link(MessageSystem::OnNotifyPushed(),
       engine::Delegate<void(const std::vector<engine::Value>&)>{this, &Self::OnNotifyPushed});
  // Asking Exists first avoids creating an inventory merely to listen to it.
  if (InventoryManager::Exists()) {
    InventoryManager* inventory = InventoryManager::Instance();
    using Item = engine::Delegate<void(std::shared_ptr<ItemStack>)>;
    link(inventory->ONItemAdd(), Item{this, &Self::OnItemAdd});
    link(inventory->ONItemReduce(), Item{this, &Self::OnItemReduce});
    link(inventory->ONItemUse(), Item{this, &Self::OnItemUse});
  }
  if (InputManager* input = InputManager::Instance()) {
    link(input->OnEnable, engine::Delegate<void()>{this, &Self::OnInputEnable});
    link(input->OnDisable, engine::Delegate<void()>{this, &Self::OnInputDisable});
  }
  // The scene's own player only: a reset must not make one.
  if (NarrativeManager* story = engine::world().FindFirst<NarrativeManager>())
    link(story->OnNarrativeStartFailed,
         engine::Delegate<void(const std::string&)>{this, &Self::OnStoryStartFailed});
}

void GameLogicProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given;
  // Holds from an earlier session would otherwise block the resume below, as their forms may never
  // report closing.
  holds_.clear();
  // Must come before ResumeGame, so that this object's own OnGameResume hears the event and closes
  // the pause menu.
  Join(true);
  ResumeGame();
  OverlayHelper::CloseCurrentOverlay();
  ProgressManager* progress = ProgressManager::Instance();
  // A refused slot restores nothing: the scene starts as a new game would.
  if (!progress->ProgressOpened || !progress->OpenCurrentProgress()) ResetGameState();
  progress->TellSaveFailure();
  // Records the status as already seen, so that the first OnUpdate does not take it for a change.
  status = GameManager::Instance()->Status;
}

void GameLogicProcedure::OnLeave(const ProcedureOwnerPtr&) {
  if (AudioComponent* audio = GameEntry::Audio()) audio->StopAllMusic();
  // Done before input is disabled, so an OnDisable raised by that call is no longer passed on to
  // the bus from here.
  Join(false);
  holds_.clear();
  if (InputManager* input = InputManager::Instance()) input->Disable(false);
}

void GameLogicProcedure::ResetGameState() {
  engine::World& w = engine::world();
  // Only managers that exist: a reset must not make them.
  if (CharacteristicManager* characteristics = w.FindFirst<CharacteristicManager>())
    characteristics->ResetAllData();
  if (InventoryManager::Exists()) InventoryManager::Instance()->ClearAllItem();
  if (NarrativeManager* story = w.FindFirst<NarrativeManager>())
    if (NarrativeDataBase* variables = story->DataBase()) variables->ClearAllData();
}

// --- scene operations ---

void GameLogicProcedure::ReloadGameScene() {
  ResetGameState();
  std::string scene;
  if (SaveComponent* save = GameEntry::Save()) scene = save->Load<std::string>(Keys::GameSceneKey);
  // A blank stored name falls back to the default scene, the same one that ResetDefaultGameScene
  // stores.
  if (engine::IsBlank(scene)) scene = Constant::SceneConstant::PandrelTextKey;
  // Fired while this procedure is still joined, so its own OnGameReloaded runs too.
  FireOnBus(GameReloadedEventArgs());
  // Without an owner there is nothing to carry the target scene, so one is made. Only the scene
  // name is written; keep flags already in the owner stay as they are.
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, scene);
  ChangeProcedure<ChangeSceneProcedure>(owner);
}

void GameLogicProcedure::BackToMainMenu() {
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  // Converted to std::string because ChangeSceneProcedure reads this key back as that type.
  owner->SetData(ChangeSceneProcedure::NextSceneDataKey, std::string(Constant::SceneConstant::MainMenuKey));
  ChangeProcedure<ChangeSceneProcedure>(owner);
}

void GameLogicProcedure::CrashGame() {
  FireOnBus(GameCrashEventArgs());
  Open(Forms::GameCrashMenuKey);
}

void GameLogicProcedure::ResetDefaultGameScene() {
  // Affects the next ReloadGameScene; the running scene is not changed.
  if (SaveComponent* save = GameEntry::Save())
    if (!save->Save(Keys::GameSceneKey, std::string(Constant::SceneConstant::PandrelTextKey)))
      engine::LogWarning("play: the default game scene was not stored");
}

// --- bridges ---

void GameLogicProcedure::OnGameSucceed(Ending* ending) {
  // Input is disabled before the event is sent, and even when no ending is given. OnGameOver
  // leaves input alone.
  if (InputManager* input = InputManager::Instance()) input->Disable(true);
  if (ending) FireOnBus(OnStoryEndingCompletedEventArgs(ending));
}

void GameLogicProcedure::OnGameOver(Ending* ending) {
  // Success and game over share this event; OnStoryEndingCompleted tells them apart by the
  // ending's own flag.
  if (ending) FireOnBus(OnStoryEndingCompletedEventArgs(ending));
}

void GameLogicProcedure::OnGameEndingCompleted(Ending* ending) {
  FireOnBus(EndingCompletedEventArgs(ending));
}

void GameLogicProcedure::OnArchiveCompleted(::Archive* archive) {
  // Comes back through the bus to OnArchiveCompletedEvent, which notifies the player and saves the
  // list.
  if (archive) FireOnBus(ArchiveCompletedEventArgs(archive));
}

void GameLogicProcedure::OnMessagePushed(const engine::Value& message) {
  if (Set(message)) FireOnBus(MessagePushedEventArgs(Text(message)));
}

void GameLogicProcedure::OnMessagePoped(const engine::Value& message) {
  if (Set(message)) FireOnBus(MessagePopedEventArgs(Text(message)));
}

void GameLogicProcedure::OnNotifyPushed(const std::vector<engine::Value>& values) {
  std::string notify;
  const engine::Sprite* image = nullptr;
  // The order of values does not matter, but later ones win: "A", a sprite, "B" gives the text "B"
  // with that sprite. Values of other kinds are skipped, and with none usable the event carries
  // empty text and a null image.
  for (const engine::Value& v : values) {
    if (const std::string* text = std::get_if<std::string>(&v)) {
      notify = *text;
    } else if (auto* ref = std::get_if<engine::Ref<engine::Entity>>(&v)) {
      const engine::Entity* e = ref->get();
      // The exact type test makes the static_cast valid; an entity of a class derived from Sprite
      // is not accepted.
      if (e && &e->Type() == &engine::Sprite::StaticType()) image = static_cast<const engine::Sprite*>(e);
    }
  }
  FireOnBus(NotifyPushedEventArgs(image, notify));
}

void GameLogicProcedure::OnItemAdd(std::shared_ptr<ItemStack> stack) {
  // The event carries a raw pointer, and the shared_ptr parameter keeps the stack alive only until
  // this call returns. A listener that needs it longer must not keep the pointer.
  if (stack) FireOnBus(InventoryItemAddEventArgs(stack.get()));
}
void GameLogicProcedure::OnItemReduce(std::shared_ptr<ItemStack> stack) {
  if (stack) FireOnBus(InventoryItemReduceEventArgs(stack.get()));
}
void GameLogicProcedure::OnItemUse(std::shared_ptr<ItemStack> stack) {
  if (stack) FireOnBus(InventoryItemUseEventArgs(stack.get()));
}

// The flag tells whether input is disabled, so enabling sends false and disabling sends true.
void GameLogicProcedure::OnInputEnable() { FireOnBus(InputManagerDisableChangedEventArgs(false)); }
void GameLogicProcedure::OnInputDisable() { FireOnBus(InputManagerDisableChangedEventArgs(true)); }

// --- bus handlers ---

void GameLogicProcedure::OnGamePause(EventArgs&) { Open(Forms::PauseMenuKey); }

void GameLogicProcedure::OnGameResume(EventArgs&) {
  if (UIComponent* ui = GameEntry::UI()) ui->CloseUIForm(Forms::PauseMenuKey);
}

void GameLogicProcedure::OnGameReloaded(EventArgs&) {
  if (InventoryManager::Exists()) InventoryManager::Instance()->ClearAllItem();
}

void GameLogicProcedure::OnStoryEndingCompleted(EventArgs& e) {
  auto& args = static_cast<OnStoryEndingCompletedEventArgs&>(e);
  args.Dispose();
  if (AudioComponent* audio = GameEntry::Audio()) audio->StopAllMusic();
  DebugLog("保存游戏结局");
  const Ending* ending = args.ending;
  // The music has stopped by this point, but nothing is counted, saved or opened.
  if (!ending) return;  // no ending to count or show
  const bool success = !ending->isGameOverEnding;
  if (success)
    MessageSystem::PushNotify({engine::Value(std::string("(达成成功结局)\n") + ending->DisplayName())});
  // Every ending counts as a play, only a successful one as a success: from 4 plays and 2
  // successes, a success gives 5 and 3, a game over 5 and 2.
  if (SaveComponent* save = GameEntry::Save()) {
    Increment(*save, Keys::GamePlayedCountKey);
    if (success) Increment(*save, Keys::GameSuccessCountKey);
    // Writes the manager's whole record list, not just this ending, so the stored list is replaced
    // each time.
    if (!save->Save(Keys::GameEndingsKey, EndingManager::Instance()->CompleteEndingsRecords()))
      engine::LogWarning("play: the list of reached endings was not stored");
  }
  Open(success ? Forms::EndingMenuKey : Forms::GameOverMenuKey);
}

void GameLogicProcedure::OnArchiveCompletedEvent(EventArgs& e) {
  auto& args = static_cast<ArchiveCompletedEventArgs&>(e);
  if (args.archive)
    MessageSystem::PushNotify({engine::Value(std::string("(达成成就)\n") + args.archive->DisplayName())});
  args.Dispose();
  DebugLog("保存游戏成就");
  // Saved even when the event carries no achievement, since the list comes from the manager and
  // not from the event.
  if (SaveComponent* save = GameEntry::Save())
    if (!save->Save(Keys::GameArchivesKey, ArchiveManager::Instance()->CompleteArchivesRecords()))
      engine::LogWarning("play: the list of achievements was not stored");
}

void GameLogicProcedure::OnFormOpened(EventArgs& e) {
  const std::string& name = static_cast<UIFormEventArgs&>(e).UIFormName;
  // The form's name is the hold key, so the matching close in OnFormClosed releases exactly this
  // hold. The pause menu is not among these names; paused_ covers it.
  if (HoldsStory(name)) HoldLogic(name);
}

void GameLogicProcedure::OnFormClosed(EventArgs& e) {
  const std::string& name = static_cast<UIFormEventArgs&>(e).UIFormName;
  if (HoldsStory(name)) ReleaseLogic(name);
}

void GameLogicProcedure::OnStoryStartFailed(const std::string& cause) {
  engine::LogError("play: the story cannot start (" + cause + "); back to the main menu");
  if (!owner) owner = std::make_shared<ProcedureOwner>();
  // Set before BackToMainMenu, which reuses this owner, so the flag travels through the scene
  // change to the menu.
  owner->SetData(MainMenuProcedure::StoryErrorDataKey, true);
  BackToMainMenu();
}

void GameLogicProcedure::OnShowAdSuccess(EventArgs&) {
  // DataUtility::WatchAdsCountMoreOrEqualThan reads this same counter.
  if (SaveComponent* save = GameEntry::Save()) Increment(*save, Keys::WatchAdsCountKey);
}
