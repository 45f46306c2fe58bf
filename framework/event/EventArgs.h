// Every payload of the event bus. Payloads carry their data in read-only fields set on construction.
#pragma once

#include <string>

namespace engine {
// The payloads hold only pointers to the types declared here, so this header needs no definitions.
// A handler that reads through such a pointer must include the type's own header.
class AssetBundle;
class Sprite;
}  // namespace engine
struct ItemStack;
struct Ending;
// This is the global Archive, a different type from the engine::Archive that Reflect methods take.
struct Archive;
struct QVDUser;

// The plain payload class every bus payload derives from.
class EventArgs {
 public:
  // Being virtual, it lets a payload be destroyed through an EventArgs pointer, and it makes the
  // family polymorphic, so dynamic_cast can recover the concrete payload.
  virtual ~EventArgs() = default;
};

// Dispose is not virtual: a payload that declared its own would not have it called through a
// BaseEventArgs reference.
class BaseEventArgs : public EventArgs {
 public:
  // Handlers call it when done; there is nothing to release.
  void Dispose() {}
};

// Defines a payload whose type is its whole message. The class is not final, so one such payload
// can be the base of others, as GameRuntimeEventArgs is for pause and resume. The macro is
// undefined at the end of the header, so new uses belong above that point.
#define GAME_EMPTY_ARGS(Name, Base) \
  class Name : public Base {};

// The common base of the open and close reports: code that handles both can read the form name
// through it without knowing which one it holds.
class UIFormEventArgs : public BaseEventArgs {
 public:
  explicit UIFormEventArgs(std::string name) : UIFormName(std::move(name)) {}
  // Being const, the name reads the same for every handler that shares the payload. It also rules
  // out assigning one payload to another, and moving a payload copies the string.
  const std::string UIFormName;
};
// The inherited constructor stays explicit, so a bare string never turns into a payload unasked.
class OpenUIFormSuccessEventArgs final : public UIFormEventArgs {
 public:
  using UIFormEventArgs::UIFormEventArgs;
};
class CloseUIFormSuccessEventArgs final : public UIFormEventArgs {
 public:
  using UIFormEventArgs::UIFormEventArgs;
};

class LoadSceneSuccessEventArgs final : public BaseEventArgs {
 public:
  explicit LoadSceneSuccessEventArgs(std::string name) : LoadSceneName(std::move(name)) {}
  const std::string LoadSceneName;
};
// Has the same shape as the success payload but shares only BaseEventArgs with it, so a cast to
// one type never matches the other.
class LoadSceneFailureEventArgs final : public BaseEventArgs {
 public:
  explicit LoadSceneFailureEventArgs(std::string name) : LoadSceneName(std::move(name)) {}
  const std::string LoadSceneName;
};
class AssetBundleLoadSuccessEventArgs final : public BaseEventArgs {
 public:
  AssetBundleLoadSuccessEventArgs(const engine::AssetBundle* b, std::string p)
      : bundle(b), path(std::move(p)) {}
  // The pointer is borrowed: the payload neither copies nor frees the bundle, so a handler that
  // keeps the payload must not outlast the bundle. Both the pointer and the bundle seen through it
  // are read-only.
  const engine::AssetBundle* const bundle;
  const std::string path;  // relative to the bundle folder
};

// Start-up reports.
GAME_EMPTY_ARGS(ResourceInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(GameSettingInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(AdsInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(EndingManagerInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(ArchiveManagerInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(ProgressManagerInitSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(AbilityManagerInitSuccessEventArgs, BaseEventArgs)

// Game runtime.
GAME_EMPTY_ARGS(GameRuntimeEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(GamePauseEventArgs, GameRuntimeEventArgs)
GAME_EMPTY_ARGS(GameResumeEventArgs, GameRuntimeEventArgs)
GAME_EMPTY_ARGS(GameStartEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(GameReloadedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(GameCrashEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(GameLaunchEventArgs, BaseEventArgs)

// Guide, launch video, flashback.
GAME_EMPTY_ARGS(GuidCompletedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(LaunchVideoCompletedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(EasterEggs_FlashBackingCompleteEventArgs, BaseEventArgs)

// Messages.
class MessagePushedEventArgs final : public BaseEventArgs {
 public:
  explicit MessagePushedEventArgs(std::string m) : Message(std::move(m)) {}
  const std::string Message;
};
class MessagePopedEventArgs final : public BaseEventArgs {
 public:
  explicit MessagePopedEventArgs(std::string m) : Message(std::move(m)) {}
  const std::string Message;
};
// Both parts are fixed at construction, but only the text is owned; the image is a borrowed
// pointer and has to be checked before use.
class NotifyPushedEventArgs final : public BaseEventArgs {
 public:
  NotifyPushedEventArgs(const engine::Sprite* image, std::string notify)
      : Image(image), Notify(std::move(notify)) {}
  const engine::Sprite* const Image;  // may be nothing
  const std::string Notify;
};

// Inventory.
class InventoryItemAddEventArgs final : public BaseEventArgs {
 public:
  explicit InventoryItemAddEventArgs(const ::ItemStack* s) : ItemStack(s) {}
  // The leading :: is needed because the field has the same name as its type and hides it inside
  // the class.
  const ::ItemStack* const ItemStack;  // the stack that grew
};
class InventoryItemReduceEventArgs final : public BaseEventArgs {
 public:
  explicit InventoryItemReduceEventArgs(const ::ItemStack* s) : ItemStack(s) {}
  // Gives the stack itself and not the amount taken, so a handler sees whatever the stack holds at
  // the moment it reads it.
  const ::ItemStack* const ItemStack;  // the stack that shrank
};
class InventoryItemUseEventArgs final : public BaseEventArgs {
 public:
  explicit InventoryItemUseEventArgs(const ::ItemStack* s) : ItemStack(s) {}
  const ::ItemStack* const ItemStack;  // the stack whose item was used
};

// Endings and achievements.
class EndingCompletedEventArgs final : public BaseEventArgs {
 public:
  explicit EndingCompletedEventArgs(const Ending* e) : ending(e) {}
  const Ending* const ending;
};
// Carries the same data as EndingCompletedEventArgs without being related to it, so handling one
// does not cover the other.
class OnStoryEndingCompletedEventArgs final : public BaseEventArgs {
 public:
  explicit OnStoryEndingCompletedEventArgs(const Ending* e) : ending(e) {}
  const Ending* const ending;
};
class ArchiveCompletedEventArgs final : public BaseEventArgs {
 public:
  explicit ArchiveCompletedEventArgs(const ::Archive* a) : archive(a) {}
  const ::Archive* const archive;
};

// Save slots.
GAME_EMPTY_ARGS(ProgressOpenEventArgs, BaseEventArgs)

// Adverts.
GAME_EMPTY_ARGS(ShowAdSuccessEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(ShowAdFailedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(AwardVideoAdLoadedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(InterstitialVideoAdLoadedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(InterstitialAdLoadedEventArgs, BaseEventArgs)
GAME_EMPTY_ARGS(AdsAwardEventArgs, BaseEventArgs)

// Login.
class QVD_LoginSuccessEventArgs final : public BaseEventArgs {
 public:
  explicit QVD_LoginSuccessEventArgs(const QVDUser* u) : user(u) {}
  const QVDUser* const user;
};
class QVD_LoginFailEventArgs final : public BaseEventArgs {
 public:
  // Takes a null user as well as a real one, so a handler must test the field before reading
  // through it.
  explicit QVD_LoginFailEventArgs(const QVDUser* u) : user(u) {}
  const QVDUser* const user;  // may be nothing
};

// Settings.
class UseBackgroundSettingChangedEventArgs final : public BaseEventArgs {
 public:
  explicit UseBackgroundSettingChangedEventArgs(bool v) : value(v) {}
  // Only this one value travels with the event; a handler that needs the earlier setting has to
  // remember it.
  const bool value;
};

// Input: a plain payload, not a BaseEventArgs.
class InputManagerDisableChangedEventArgs final : public EventArgs {
 public:
  // Deriving straight from EventArgs leaves this payload without Dispose, and a dynamic_cast to
  // BaseEventArgs gives null, so general handlers should take EventArgs.
  explicit InputManagerDisableChangedEventArgs(bool d) : disable(d) {}
  const bool disable;
};

#undef GAME_EMPTY_ARGS
