// No SDK identifier, key or token ever reaches a log line or a report line, in a debug build on a phone.
#include "services/ads/AdsManager.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/QVD_FlensoModule.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "services_fixture.h"

namespace {

TEST_F(ServicesTest, IdentifiersNeverReachLogsOrReports) {
  engine::Platform& platform = engine::Platform::Get();
  platform.debugBuild = true;  // the most talkative build
  platform.id = engine::platform_id::kAndroid;
  platform.headless = true;  // URLs become log lines
  store = &engine::StoreStandIn::Install();
  ads = &engine::AdsStandIn::Install();
  engine::LogCapture logs;

  VexmoraManager* store_wrapper = VexmoraManager::Instance();
  store_wrapper->Init();
  AdsManager* adverts = AdsManager::Instance();
  adverts->Init();
  Pump();
  auto* login = store_wrapper->GetModule<QVD_LoginModule>();
  ASSERT_NE(login, nullptr);
  login->Login(LoginType::Vexmora);
  Pump();
  ASSERT_TRUE(login->currentUser);
  auto* age = store_wrapper->GetModule<QVD_AntiAddictionModule>();
  age->Startup(login->currentUser->objectId, true);
  auto* reporting = store_wrapper->GetModule<QVD_ZentrixModule>();
  reporting->SetUser(login->currentUser->objectId);
  reporting->TrackEvent("#Test", "not json");
  auto* feed = store_wrapper->GetModule<QVD_FlensoModule>();
  feed->FetchNotification();
  feed->OpenFlenso(QVD_FlensoModule::Orientation::LANDSCAPE);
  engine::StoreSdk::Get().OpenReviewPage(engine::LoadSdkSettings().store.appId);
  Pump();

  adverts->ShowAd(AdType::RewardVideo);
  Pump(60 * 4);
  adverts->ShowAd(AdType::Native);
  Pump(60 * 11);
  ads->SendDownloadNotice(engine::DownloadStage::Start, engine::AdInfo{"RewardedVideo", "n", "CNY", 1.5}, 1,
                          0, "f", "a");
  // A second init with a spoiled key: its failure is logged in this build.
  ads->Init(adverts->appid, engine::Secret("0123"), adverts->initListener);
  login->Logout();
  Pump();

  const engine::SdkSettings s = ShippedSettings();
  std::vector<std::string> secrets = {s.ads.appId,      s.ads.appKey.Reveal(), s.ads.nativePlacementId,
                                      s.ads.scenarioId, s.store.clientId,      s.store.clientToken.Reveal(),
                                      s.store.appId,    s.store.serverUrl};
  // The server's host name alone, in case an address is logged in another form.
  std::string host = s.store.serverUrl.substr(s.store.serverUrl.find("://") + 3);
  secrets.push_back(host.substr(0, host.find('/')));
  for (const auto& p : s.ads.rewardVideoPlacementIds) secrets.push_back(p);

  // The run did say things, so the check below means something.
  EXPECT_TRUE(logs.Contains("Ads SDK initFail:"));
  EXPECT_TRUE(logs.Contains("Developer onDownloadStart------->"));
  EXPECT_TRUE(logs.Contains("url: a web page would open here"));
  EXPECT_NE(std::find(reports.begin(), reports.end(), "report: #ShowAd {\"AdType\":\"Reward\"}"),
            reports.end());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "advert: native advert removed"), reports.end());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "store: age check passed"), reports.end());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "store: review page opened"), reports.end());
  for (const std::string& secret : secrets) {
    ASSERT_FALSE(secret.empty());
    for (const auto& line : logs.lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    for (const auto& line : reports) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
