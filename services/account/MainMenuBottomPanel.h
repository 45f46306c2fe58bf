// The bar at the bottom of the main menu: the player's avatar, the account screen, the community feed
// and its unread count, polled every minute.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "interface/menu/AvatarDownload.h"
#include "services/vexmora/QVDTypes.h"
#include "services/vexmora/QVD_FlensoModule.h"

class MainMenuBottomPanel final : public engine::Behaviour {
  ENGINE_TYPE(MainMenuBottomPanel, engine::Behaviour)
 public:
  // Real seconds between two unread-count requests.
  static constexpr double kPollSeconds = 60.0;

  engine::Ref<engine::Button> userProfileButton;
  engine::Ref<engine::UiImage> userProfileAvatarImage;
  engine::Ref<engine::Button> flensoButton;
  engine::Ref<engine::UiImage> redNotifyImage;  // the unread dot
  engine::Ref<engine::Text> notifyCountText;
  engine::RoutineHandle pollRoutine;
  engine::Ref<QVD_FlensoModule> flensoModule;

  // Designer-bound: asks the feed for its unread count now.
  void FetchNotification();
  // The feed's notices. Throws ArgumentOutOfRangeException ("status") for a status it does not know.
  void OnFlensoCallBack(VexFlensoCallBackStatus status, const std::string& message);

  void OnUserProfileButtonClick();  // opens "UserMenu"
  void OnFlensoButtonClick();       // opens the feed in the screen's orientation

  // A decimal integer (surrounding spaces allowed); nothing for any other text.
  static std::optional<long long> ParseCount(std::string_view text);

  void Awake() override;
  void Start() override;
  void OnEnable() override;  // refreshes the avatar
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  avatar::DefaultPicture defaultAvatar_;
  engine::Routine Poll();
  void SetDotShown(bool shown);
};
