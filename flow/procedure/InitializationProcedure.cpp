/*
 * Starts the parts the game needs and holds the machine here until eight reports are in, then
 * changes to the login. Entry joins the handlers first and starts the parts after that. Reports
 * arrive over the bus, through the store's callback, or are counted on the spot where entry
 * decides not to wait for one. All of them end in one counter, which the update polls. Leaving
 * takes off what entry joined.
 */
#include "flow/procedure/InitializationProcedure.h"

#include "engine/core/report.h"
#include "flow/procedure/LoginProcedure.h"
#include "flow/progress/ProgressManager.h"
#include "framework/archive/ArchiveManager.h"
#include "framework/base/GameEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/setting/SettingManager.h"
#include "services/ads/AdsManager.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/ability/AbilityManager.h"
#include "state/ending/EndingManager.h"

namespace {

// The bus reports, by the names the report lines show.
template <class T>
constexpr const char* kReportName = nullptr;
template <>
constexpr const char* kReportName<GameSettingInitSuccessEventArgs> = "GameSettingInitSuccessEventArgs";
template <>
constexpr const char* kReportName<ResourceInitSuccessEventArgs> = "ResourceInitSuccessEventArgs";
template <>
constexpr const char* kReportName<AdsInitSuccessEventArgs> = "AdsInitSuccessEventArgs";
template <>
constexpr const char* kReportName<EndingManagerInitSuccessEventArgs> = "EndingManagerInitSuccessEventArgs";
template <>
constexpr const char* kReportName<ArchiveManagerInitSuccessEventArgs> = "ArchiveManagerInitSuccessEventArgs";
template <>
constexpr const char* kReportName<ProgressManagerInitSuccessEventArgs> =
    "ProgressManagerInitSuccessEventArgs";
template <>
constexpr const char* kReportName<AbilityManagerInitSuccessEventArgs> = "AbilityManagerInitSuccessEventArgs";
constexpr const char* kStoreReport = "VexmoraManager.OnInitSuccessCallback";

// Builds the same object and method pair for joining and for leaving, so the removal names exactly
// what was added.
template <class T>
EventHandler Handler(InitializationProcedure* p) {
  return EventHandler{p, &InitializationProcedure::OnReport<T>};
}

// Subscribes (true) or unsubscribes the count step to the seven bus reports.
void Join(EventComponent& bus, InitializationProcedure* p, bool join) {
  // T is deduced from the type of the null pointers passed below; the pointers themselves are
  // never read.
  auto one = [&]<class T>(T*) {
    if (join)
      bus.Subscription<T>(Handler<T>(p));
    else
      bus.UnSubscription<T>(Handler<T>(p));
  };
  one(static_cast<GameSettingInitSuccessEventArgs*>(nullptr));
  one(static_cast<ResourceInitSuccessEventArgs*>(nullptr));
  one(static_cast<AdsInitSuccessEventArgs*>(nullptr));
  one(static_cast<EndingManagerInitSuccessEventArgs*>(nullptr));
  one(static_cast<ArchiveManagerInitSuccessEventArgs*>(nullptr));
  one(static_cast<ProgressManagerInitSuccessEventArgs*>(nullptr));
  one(static_cast<AbilityManagerInitSuccessEventArgs*>(nullptr));
}

}  // namespace

// A type joined without its own kReportName above would pass a null name on to the report.
template <class T>
void InitializationProcedure::OnReport(EventArgs&) {
  Count(kReportName<T>);
}

void InitializationProcedure::OnVexmoraInitSuccess() { Count(kStoreReport); }

// Counts reports, not distinct parts: two reports from one part would fill two of the eight
// places, so each part must be counted once per entry.
void InitializationProcedure::Count(const char* what) {
  ++currentInitCount;
  engine::Report("startup", what);
}

void InitializationProcedure::OnEnter(const ProcedureOwnerPtr& given) {
  owner = given;
  VexmoraManager* store = VexmoraManager::Instance();
  // Joined before anything is started, so that a report sent from inside a start call is counted
  // too.
  store->OnInitSuccessCallback.Add({this, &InitializationProcedure::OnVexmoraInitSuccess});
  if (EventComponent* bus = GameEntry::Event()) Join(*bus, this, true);

  SettingManager::Instance()->SettingInit();
  // Without a resource component there is no manifest to wait for: scenes load as loose content.
  ResourceComponent* resource = GameEntry::Resource();
  if (!resource || resource->EditorMode())
    Count(kReportName<ResourceInitSuccessEventArgs>);
  else
    resource->Init();
  AdsManager::Instance()->Init();
  store->Init();
  // A false return is counted here in place of the event, as for the archives below; left
  // uncounted, it would keep the total at seven and the login out of reach.
  if (!EndingManager::Instance()->LoadCompleteEndings())
    Count(kReportName<EndingManagerInitSuccessEventArgs>);
  if (!ArchiveManager::Instance()->LoadArchives()) Count(kReportName<ArchiveManagerInitSuccessEventArgs>);
  ProgressManager::Instance()->InitProgressData();
  AbilityManager::Instance()->Init();
}

void InitializationProcedure::OnUpdate(const ProcedureOwnerPtr&) {
  // With a target of 8, seven reports still return here and the eighth lets the next update
  // through.
  if (currentInitCount < targetInitCount) return;
  // Back to zero so that a second entry waits for eight reports of its own.
  currentInitCount = 0;
  ChangeProcedure<LoginProcedure>(owner);
}

void InitializationProcedure::OnLeave(const ProcedureOwnerPtr&) {
  VexmoraManager::Instance()->OnInitSuccessCallback.Remove(
      {this, &InitializationProcedure::OnVexmoraInitSuccess});
  if (EventComponent* bus = GameEntry::Event()) Join(*bus, this, false);
}
