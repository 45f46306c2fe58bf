// The asset registries: collections found by the exact class they list, assets by name and class.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/asset/AssetCollection.h"
#include "framework/asset/AssetDataBase.h"
#include "framework/asset/AssetManager.h"
#include "framework/asset/AssetRegister.h"
#include "state/ending/Ending.h"
#include "state/ending/EndingRegister.h"
#include "state/overlay/Overlay.h"
#include "state/overlay/OverlayRegister.h"
#include "story/Register.h"
#include "story/narrative/NarrativeGraph.h"

namespace {

// Each test gets a fresh world, folder and owner list. Members are destroyed in reverse order, so
// the assets in owned go first, then the folder, then the world that refers to them.
struct AssetRegistryTest : ::testing::Test {
  engine::World world;
  savetest::TempDir dir;
  std::vector<std::unique_ptr<engine::Entity>> owned;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterStoryTypes();
    RegisterAssetTypes();
    RegisterOverlayTypes();
    RegisterEndingTypes();
    // Load paths are relative to this folder and leave out the .json ending. The folder stays
    // empty until a test calls Write.
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(dir.path()));
  }
  // Builds an asset in memory and sets its name by hand, as there is no file to take one from. The
  // raw pointer stays valid when owned grows, because the vector moves the unique_ptrs and not the
  // assets they hold.
  template <class T>
  T* Make(const std::string& name) {
    auto a = std::make_unique<T>();
    a->name = name;
    T* raw = a.get();
    owned.push_back(std::move(a));
    return raw;
  }
  // Keeps kind exactly as given, blanks and letter case included, so that a test can show how the
  // lookup treats raw text.
  AssetCollection* Collection(const std::string& kind, std::vector<engine::Entity*> items = {}) {
    auto* c = Make<AssetCollection>("collection " + kind);
    c->typeName = kind;
    for (engine::Entity* e : items) c->assets.emplace_back(e);
    return c;
  }
  void Write(const std::string& file, const std::string& text) {
    // The parent folder has to exist before the file can be written. Calling this again for a
    // folder that is already there does no harm.
    std::filesystem::create_directories((dir / file).parent_path());
    savetest::WriteBytes(dir / file, text);
  }
};

TEST_F(AssetRegistryTest, KindTextsAreTrimmedAndLowerCasedBeforeTheTableLookup) {
  struct Case {
    const char* text;
    const engine::TypeInfo* type;
  };
  // Only the ends are trimmed: "  NarrativeGraph\t" becomes "narrativegraph" and matches, while
  // "Overlay Config" keeps its inner blank and matches nothing. The last four rows expect a null
  // type.
  const Case cases[] = {
      {"narrativegraph", &NarrativeGraph::StaticType()},
      {"  NarrativeGraph\t", &NarrativeGraph::StaticType()},
      {" OverlayConfig ", &OverlayConfig::StaticType()},
      {"OVERLAYCONFIG", &OverlayConfig::StaticType()},
      {"Overlay Config", nullptr},
      {"overlay", nullptr},
      {"", nullptr},
      {"EndingConfig", nullptr},  // a real class, but not one of the listed kinds
  };
  for (const Case& c : cases)
    EXPECT_EQ(AssetCollection::GetTypeByString(c.text), c.type) << "'" << c.text << "'";
}

TEST_F(AssetRegistryTest, TheFirstCollectionOfTheExactKindWinsAndUnknownKindsNeverMatch) {
  AssetManager* manager = world.CreateObject("Assets")->AddComponent<AssetManager>();
  // "Overlays" is not a listed kind, so its type is null. It stands first in the list, which shows
  // that the search goes past it instead of stopping there.
  AssetCollection* unknown = Collection("Overlays");
  AssetCollection* first = Collection(" overlayconfig");
  AssetCollection* second = Collection("OverlayConfig");
  AssetCollection* graphs = Collection("NarrativeGraph");
  for (AssetCollection* c : {unknown, first, second, graphs}) manager->collections.emplace_back(c);
  EXPECT_EQ(AssetManager::Instance(), manager);
  EXPECT_EQ(manager->GetCollections<OverlayConfig>(), first);
  EXPECT_EQ(manager->GetCollections<NarrativeGraph>(), graphs);
  // EndingConfig has no kind text, so no collection can ever list it. The null type of the unknown
  // collection must not count as a match for it either.
  EXPECT_EQ(manager->GetCollections<EndingConfig>(), nullptr);
  // The kind is read at each call.
  first->typeName = "missing";
  // "missing" now resolves to no type, so the search goes on to the second overlay collection.
  EXPECT_EQ(manager->GetCollections<OverlayConfig>(), second);
  // A destroyed entry of the list is passed over.
  manager->collections.insert(manager->collections.begin(), engine::Ref<AssetCollection>());
  EXPECT_EQ(manager->GetCollections<NarrativeGraph>(), graphs);
}

TEST_F(AssetRegistryTest, ByNameNeedsTheExactNameAndTheExactClass) {
  auto* db = Make<AssetDataBase>("console");
  auto* ending = Make<EndingConfig>("钥匙");
  auto* overlay = Make<OverlayConfig>("钥匙");
  auto* text = Make<engine::TextAsset>("Key");
  auto* upper = Make<OverlayConfig>("Key");
  engine::Object* prop = world.CreateObject("道具");
  // The element type is spelled out because a bare list of different pointer types gives the loop
  // no common type to deduce.
  for (engine::Entity* e : std::vector<engine::Entity*>{ending, overlay, text, upper, prop})
    db->assets.emplace_back(e);
  db->assets.emplace_back();  // an empty slot is skipped

  EXPECT_EQ(db->GetAssetByName<OverlayConfig>("钥匙"), overlay);  // the ending listed first does not count
  EXPECT_EQ(db->GetAssetByName<EndingConfig>("钥匙"), ending);
  EXPECT_EQ(db->GetAssetByName<OverlayConfig>("key"), nullptr);  // letter case counts
  EXPECT_EQ(db->GetAssetByName<OverlayConfig>("Key"), upper);
  EXPECT_EQ(db->GetAssetByName<engine::Asset>("Key"), nullptr);  // a text asset is a subclass, not an Asset
  EXPECT_EQ(db->GetAssetByName<engine::TextAsset>("Key"), text);
  // The list holds entities of different kinds, so a scene object can be found by name just as an
  // asset can.
  EXPECT_EQ(db->GetAssetByName<engine::Object>("道具"), prop);
  EXPECT_EQ(db->GetAssetByName<OverlayConfig>("无"), nullptr);
}

TEST_F(AssetRegistryTest, ARegistryMadeForASceneWithoutOneIsEmptyAndDoesNotHideTheNextScenesRegistry) {
  engine::Scene& menu = world.CreateScene("MainMenu");
  world.SetActiveScene(menu);
  // No registry exists in this scene, so the call creates one on an object of its own, with an
  // empty collection list.
  AssetManager* fallback = AssetManager::Instance();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->object().name, "(singleton) GameMain.Scripts.Manager.Asset.Scripts.AssetManager");
  EXPECT_EQ(fallback->GetCollections<NarrativeGraph>(), nullptr);
  // The made registry belongs to the active scene. This is what lets the unload below remove it;
  // if it outlived the menu, Instance could go on answering with an empty registry.
  EXPECT_EQ(fallback->object().scene(), &menu);

  // The next scene places its own registry; the empty one went with the menu.
  world.UnloadScene(menu);
  engine::Scene& game = world.CreateScene("Pandrel_Text");
  world.SetActiveScene(game);
  AssetManager* placed = world.CreateObject("Assets")->AddComponent<AssetManager>();
  placed->collections.emplace_back(Collection("NarrativeGraph"));
  // The answer must be looked up again after the scene change, not taken from a pointer remembered
  // since the first call.
  EXPECT_EQ(AssetManager::Instance(), placed);
  EXPECT_NE(placed->GetCollections<NarrativeGraph>(), nullptr);
}

TEST_F(AssetRegistryTest, RegistriesAreReadFromContent) {
  Write("overlays/Start.json", R"({"type": "OverlayConfig", "overlay": {"description": "开始"}})");
  Write("overlays/Pause.json", R"({"type": "OverlayConfig", "overlay": {"description": "暂停"}})");
  // Covers three ways to write an entry: a plain path, an object with an "asset" key, and null.
  // The kind text has blanks at both ends, so trimming is tested on loaded content too.
  Write(
      "registry/Overlays.json",
      R"({"type": "AssetCollection", "typeName": " OverlayConfig ", "assets": ["overlays/Start", {"asset": "overlays/Pause"}, null]})");
  // Lists the two cards in the opposite order to the collection, so finding "Start" below cannot
  // depend on its being first.
  Write("registry/Console.json",
        R"({"type": "AssetDataBase", "assets": ["overlays/Pause", "overlays/Start"]})");
  engine::Json scene = engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Assets", "components": [{"type": "AssetManager", "collections": ["registry/Overlays"]}]}]})");
  engine::LoadSceneJson(world, "Pandrel_Text", scene, "test scene");
  AssetManager* manager = AssetManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->object().name, "Assets");
  AssetCollection* overlays = manager->GetCollections<OverlayConfig>();
  ASSERT_NE(overlays, nullptr);
  // The null entry keeps its slot, so the size is 3 and not 2, and code that walks the list has to
  // expect empty references.
  ASSERT_EQ(overlays->Assets().size(), 3u);
  // The list hands out references to the base class, hence the cast. Index 1 is the entry written
  // in the object form.
  EXPECT_EQ(static_cast<OverlayConfig*>(overlays->Assets()[1].get())->Overlay()->description, "暂停");
  EXPECT_FALSE(overlays->Assets()[2]);

  auto* db = engine::Assets::Get().Load<AssetDataBase>("registry/Console");
  ASSERT_NE(db, nullptr);
  // The JSON gives no name, so the asset is known by its file name without folder or ending:
  // overlays/Start.json is "Start".
  OverlayConfig* start = db->GetAssetByName<OverlayConfig>("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Overlay()->description, "开始");
}

}  // namespace
