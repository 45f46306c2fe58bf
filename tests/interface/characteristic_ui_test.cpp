// Statistic bars and change labels on the play screen, built from the game's own templates and HUD objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "interface/characteristicui/CharacteristicChangedEffect.h"
#include "interface/characteristicui/CharacteristicChangedEffectController.h"
#include "interface/characteristicui/CharacteristicUnitValueUI.h"
#include "interface/characteristicui/CharacteristicsUIForm.h"
#include "interface/characteristicui/Register.h"
#include "interface/widgets/Register.h"
#include "state/characteristic/CharacteristicCollection.h"
#include "state/characteristic/CharacteristicManager.h"
#include "state/characteristic/CharacteristicUnit.h"
#include "state/characteristic/Register.h"

namespace {

std::filesystem::path ContentFolder() { return test_paths::Content(); }

// A file that cannot be opened gives an empty string and raises no error here.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The characteristic objects of the play scene's HUD, as the game places them.
std::string HudObjects() {
  engine::Json scene = engine::Json::parse(ReadText(ContentFolder() / "scenes/Pandrel_Text.json"));
  // Only direct children of HudCanvas with ids from 1400 to 1499 are taken. If none match, the
  // result is the text `[]`, which Play checks for.
  engine::Json picked = engine::Json::array();
  for (const engine::Json& o : scene["objects"])
    if (o["name"] == "HudCanvas")
      for (const engine::Json& c : o["children"])
        if (int id = c["id"].get<int>(); id >= 1400 && id < 1500) picked.push_back(c);
  return picked.dump();
}

// The memory source answers for the test's own paths, and the content folder beneath it supplies
// the real templates. The constructor only prepares types and data; no scene exists until a test
// calls Play.
struct CharacteristicUITest : ::testing::Test {
  engine::World world;
  // Test statistics over the game's own content (templates and HUD objects).
  std::shared_ptr<engine::MemorySource> source =
      std::make_shared<engine::MemorySource>(std::make_shared<engine::FolderSource>(ContentFolder()));
  // These three stay null until Play has loaded the scene.
  CharacteristicManager* manager = nullptr;
  CharacteristicsUIForm* form = nullptr;
  CharacteristicChangedEffectController* labels = nullptr;

  CharacteristicUITest() {
    engine::RegisterEngineTypes();
    RegisterWidgetTypes();
    RegisterCharacteristicTypes();
    RegisterCharacteristicUITypes();
    engine::Assets::Get().SetSource(source);
    Put("t/Look", R"({"type":"CharacteristicUnitUIConfig","iconColor":[1,1,0,1],"valueColor":[0,0,1,1],
                     "backColor":[0.5,0.5,0.5,0.5]})");
    Unit("Life", R"("characteristicType":0,"intvalue":50,"intvalueMax":100,"config":"t/Look")");
    // Close to its maximum on purpose: adding 10 is clamped to 100, and adding 5 lands exactly on
    // it.
    Unit("Mind", R"("characteristicType":0,"intvalue":95,"intvalueMax":100,"config":"t/Look")");
    Unit("Breath", R"("characteristicType":1,"floatvalue":45.5,"floatvalueMax":60,"config":"t/Look")");
    Unit("Plain", R"("characteristicType":0,"intvalue":7,"intvalueMax":10)");  // no look
    // Stored as an asset but absent from Play's default list, so it stands for a statistic unknown
    // to the manager.
    Unit("Outside", R"("characteristicType":0,"intvalue":5,"intvalueMax":10)");
  }

  void Put(const std::string& path, const std::string& json) { source->files[path + ".json"] = json; }
  void Unit(const std::string& name, const std::string& fields) {
    Put("t/" + name, R"({"type":"CharacteristicUnit",)" + fields + "}");
  }
  // Gives the very object that the loaded scene uses, not a copy, so a change made through it
  // reaches the manager, the bars and the labels.
  CharacteristicUnit* U(const std::string& name) {
    return engine::Assets::Get().Load<CharacteristicUnit>("t/" + name);
  }

  // A play scene: the manager with `units`, then the HUD canvas holding the game's HUD objects.
  void Play(const std::string& units = R"("t/Life","t/Mind","t/Breath","t/Plain")") {
    // The collection is written before the scene is loaded, because the scene's manager refers to
    // it by path.
    Put("t/Collection", R"({"type":"CharacteristicCollection","collection":[)" + units + "]}");
    std::string hud = HudObjects();
    // A failed ASSERT leaves only this helper, which is why Play returns void; the calling test
    // itself goes on.
    ASSERT_NE(hud, "[]");
    source->files["scenes/Play.json"] = R"({"objects":[
      {"id":2,"name":"GameState","components":[{"type":"CharacteristicManager","currentCollection":"t/Collection"}]},
      {"id":900,"name":"HudCanvas","components":[
        {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"Canvas"},
        {"type":"CanvasScaler","uiScaleMode":1,"referenceResolution":[1280,720],"matchWidthOrHeight":0.5}],
       "children":)" + hud + "}]}";
    engine::LoadSceneFile(world, "Play");
    manager = world.FindFirst<CharacteristicManager>();
    form = world.FindFirst<CharacteristicsUIForm>();
    labels = world.FindFirst<CharacteristicChangedEffectController>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(labels, nullptr);
    world.Step();  // bars take their look and value at the end of the first frame; labels subscribe on Start
  }

  // Reads the bars afresh from the children of the form's root, in child order. A destroyed bar
  // drops out and the later ones move up, so an index is not tied to one statistic for good.
  std::vector<CharacteristicUnitValueUI*> Bars() {
    std::vector<CharacteristicUnitValueUI*> out;
    engine::Transform& root = form->root->transform();
    for (int i = 0; i < root.childCount(); ++i)
      if (auto* bar = root.GetChild(i)->object().GetComponent<CharacteristicUnitValueUI>())
        out.push_back(bar);
    return out;
  }
  // `at` throws on a missing bar, where plain indexing would read past the end.
  std::string BarText(int index) { return Bars().at(size_t(index))->valueText->text(); }
  std::vector<CharacteristicChangedEffect*> Labels() {
    std::vector<CharacteristicChangedEffect*> out;
    engine::Transform& t = labels->transform();
    for (int i = 0; i < t.childCount(); ++i)
      if (auto* l = t.GetChild(i)->object().GetComponent<CharacteristicChangedEffect>()) out.push_back(l);
    return out;
  }
  std::vector<std::string> LabelTexts() {
    std::vector<std::string> out;
    for (CharacteristicChangedEffect* l : Labels()) out.push_back(l->valueText->text());
    return out;
  }
};

TEST(CharacteristicUIText, NumbersAndLabelsReadAsWritten) {
  struct Row {
    float value;
    const char* text;
  };
  // The values cover a trimmed fraction, a float with no exact binary form (0.1f must not show its
  // extra digits), and 12345678, which a float holds exactly and which must not switch to exponent
  // notation.
  for (const Row& r : {Row{45, "45"}, Row{45.5f, "45.5"}, Row{100, "100"}, Row{0, "0"}, Row{0.1f, "0.1"},
                       Row{12345678, "12345678"}}) {
    EXPECT_EQ(CharacteristicUnitValueUI::PlainNumber(r.value), r.text) << r.value;
  }
  EXPECT_EQ(CharacteristicChangedEffect::ValueLabel(3), "+3");
  EXPECT_EQ(CharacteristicChangedEffect::ValueLabel(-2), "-2");
  // Zero has a sign of its own, `=`, and is grouped with neither increases nor decreases.
  EXPECT_EQ(CharacteristicChangedEffect::ValueLabel(0), "=0");
}

TEST_F(CharacteristicUITest, OneBarPerStatisticInListOrderWithItsLookAndValue) {
  Play();
  std::vector<CharacteristicUnitValueUI*> bars = Bars();
  ASSERT_EQ(bars.size(), 4u);
  const char* names[] = {"Life", "Mind", "Breath", "Plain"};
  const char* texts[] = {"50/100", "95/100", "45.5/60", "7/10"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    // Pointer equality ties each bar to the shared statistic and not just to one with matching
    // numbers.
    EXPECT_EQ(bars[i]->_characteristicUnitunit.get(), U(names[i]));
    EXPECT_EQ(bars[i]->valueText->text(), texts[i]);
  }
  // The look colours the icon, the fill and the background; a statistic without one keeps the template's.
  engine::Slider& slider = *bars[0]->valueSlider;
  EXPECT_EQ(engine::Cast<engine::UiImage>(slider.targetGraphic.get())->color, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(slider.fillRect->GetComponent<engine::UiImage>()->color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(bars[0]->backGroundImage->color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
  // Plain names no look, so this is the background colour that the template brings along.
  EXPECT_EQ(bars[3]->backGroundImage->color, glm::vec4(0.15f, 0.15f, 0.15f, 0.8f));
  EXPECT_FLOAT_EQ(slider.maxValue(), 100);
  EXPECT_FLOAT_EQ(slider.value(), 50);
  // A statistic added later gets no bar.
  manager->InitData(U("Outside"));
  EXPECT_EQ(Bars().size(), 4u);
}

TEST_F(CharacteristicUITest, BarsFollowEveryNoticeOfTheirOwnStatistic) {
  Play();
  CharacteristicUnit* life = U("Life");
  // No step follows before the check: the bar is refreshed inside the call, through the manager's
  // notice.
  life->LessValue(3);
  EXPECT_EQ(BarText(0), "47/100");  // at once, not at the end of the frame
  EXPECT_EQ(BarText(1), "95/100");
  // 95 + 10 is cut to 100, and the bar must reach that value even though the full amount did not
  // fit.
  U("Mind")->AddValue(10);  // clamped at the maximum: still refreshed
  EXPECT_EQ(BarText(1), "100/100");
  U("Breath")->LessValue(0.25f);
  EXPECT_EQ(BarText(2), "45.25/60");
  EXPECT_FLOAT_EQ(Bars()[2]->valueSlider->value(), 45.25f);
  // A restored slot writes the values and raises the update notice.
  life->intvalue = 12;
  // Writing the field by itself tells nobody; raising the notice by hand is what makes the bar
  // read 12.
  manager->onValueUpdate.Invoke(life);
  EXPECT_EQ(BarText(0), "12/100");
  // Changes that do not reach the manager's notices leave the bar alone.
  life->intvalue = 30;
  EXPECT_EQ(BarText(0), "12/100");
}

TEST_F(CharacteristicUITest, ADecreaseShowsARedLabelFlyingFromTheIncreaseAnchorToTheDecreaseAnchor) {
  Play();
  engine::Image pixels;
  pixels.width = pixels.height = 4;
  // Four by four pixels at four bytes each make 64 bytes.
  pixels.pixels.assign(64, 255);
  auto* icon = engine::Texture2D::Create(pixels, "icon");
  // Set before the change, since the label takes its picture from the statistic's look. Life, Mind
  // and Breath all name this same look.
  U("Life")->Config()->icon = icon;
  glm::vec2 addAt = labels->addTarget->anchoredPosition(), lessAt = labels->lessTarget->anchoredPosition();
  // If the two anchors coincided, the direction of flight could not be told and the distance
  // checks would mean nothing.
  ASSERT_NE(addAt, lessAt);

  U("Life")->LessValue(3);
  EXPECT_TRUE(Labels().empty());  // decreases wait for the end of the frame
  world.Step();
  ASSERT_EQ(LabelTexts(), std::vector<std::string>{"-3"});
  CharacteristicChangedEffect* label = Labels()[0];
  EXPECT_EQ(label->valueText->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(label->effectImage->sprite.get(), icon->wholeSprite());
  EXPECT_TRUE(label->effectImage->enabled());
  // Placed at the increase anchor, it has taken its first step toward the decrease anchor.
  EXPECT_EQ(label->rectTransform()->anchoredPosition(), addAt + (lessAt - addAt) * (2.0f / 60.0f));
  EXPECT_EQ(BarText(0), "47/100");

  // It moves toward the decrease anchor while it fades, and is gone when faded.
  engine::Ref<CharacteristicChangedEffect> alive(label);
  // Starting values for the strict comparisons in the loop: the full distance between the anchors
  // and full opacity.
  float lastDistance = glm::distance(addAt, lessAt), lastAlpha = 1.0f;
  int frames = 0;
  // The Ref turns false when the label destroys itself, which ends the loop. The cap of 600 frames
  // stops the test from hanging if that never happens.
  while (alive && frames < 600) {
    world.Step();
    ++frames;
    // The step may have just destroyed the label, so it has to be checked again before it is read.
    if (!alive) break;
    float d = glm::distance(alive->rectTransform()->anchoredPosition(), lessAt);
    EXPECT_LT(d, lastDistance);
    EXPECT_LT(alive->canvasGroup()->alpha, lastAlpha);
    lastDistance = d;
    lastAlpha = alive->canvasGroup()->alpha;
  }
  EXPECT_FALSE(alive);
  // Rules out a label that vanishes almost at once, which would satisfy the loop with hardly any
  // comparison made.
  EXPECT_GT(frames, 10);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(CharacteristicUITest, AnIncreaseShowsAGreenLabelAtOnceFromTheDecreaseAnchor) {
  Play();
  U("Life")->AddValue(3);
  // Checked without a step in between: unlike a decrease, an increase makes its label inside the
  // call.
  ASSERT_EQ(LabelTexts(), std::vector<std::string>{"+3"});
  CharacteristicChangedEffect* label = Labels()[0];
  EXPECT_EQ(label->valueText->color, glm::vec4(0, 1, 0, 1));
  EXPECT_FALSE(label->effectImage->enabled());  // the look has no icon
  glm::vec2 addAt = labels->addTarget->anchoredPosition(), lessAt = labels->lessTarget->anchoredPosition();
  // The mirror image of a decrease: it starts at the decrease anchor and has already covered one
  // thirtieth of the way when first seen.
  EXPECT_EQ(label->rectTransform()->anchoredPosition(), lessAt + (addAt - lessAt) * (2.0f / 60.0f));
  world.Step();
  EXPECT_LT(glm::distance(label->rectTransform()->anchoredPosition(), addAt),
            glm::distance(lessAt, addAt) * (1.0f - 2.0f / 60.0f));
}

TEST_F(CharacteristicUITest, OnlyIntegerChangesThatMovedTheValueShowALabel) {
  Play();
  struct Row {
    const char* what;
    const char* unit;
    bool add;
    float amount;
    const char* bar;
  };
  const Row rows[] = {
      {"adding 0", "Life", true, 0, "50/100"},
      {"adding at the maximum", "Mind", true, 10, "100/100"},
      {"a float statistic", "Breath", false, 5, "40.5/60"},
      {"a change rounding to 0", "Life", false, 0.4f, "50/100"},
  };
  // The `+5` label also proves that Mind does show labels, so its silence in the table comes from
  // standing at the maximum.
  U("Mind")->AddValue(5);  // 95 -> 100: Mind starts the table at its maximum
  ASSERT_EQ(LabelTexts(), std::vector<std::string>{"+5"});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Long enough for the previous label to fade out, so any label found after the change belongs
    // to the current row.
    world.StepFrames(60);  // earlier labels are gone
    ASSERT_TRUE(Labels().empty());
    CharacteristicUnit* u = U(r.unit);
    // Breath goes from 45.5 to 40.5 and its bar follows, yet it shows no label because it is a
    // float statistic. Taking 0.4 from Life rounds to 0 and leaves it at 50.
    r.add ? u->AddValue(r.amount) : u->LessValue(r.amount);
    // Decreases make their label at the end of a frame, so checking straight after the call would
    // prove nothing.
    world.StepFrames(2);
    EXPECT_TRUE(Labels().empty());
    // Maps the row's statistic to its place in Play's list: Life 0, Mind 1, Breath 2.
    int index = std::string(r.unit) == "Life" ? 0 : std::string(r.unit) == "Mind" ? 1 : 2;
    EXPECT_EQ(BarText(index), r.bar);
  }
  // A statistic the collection does not hold raises nothing.
  U("Outside")->LessValue(3);
  world.StepFrames(2);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(CharacteristicUITest, LabelsOfOneKindAreSpacedByTheDelayInGameTime) {
  Play();
  CharacteristicUnit* life = U("Life");
  CharacteristicUnit* mind = U("Mind");
  CharacteristicUnit* plain = U("Plain");
  // Three different statistics change in one frame, which shows that the spacing belongs to the
  // kind of change and not to a single statistic.
  life->LessValue(1);
  mind->LessValue(2);
  plain->LessValue(3);
  // The frame of each new label, counted from the frame of the changes.
  std::vector<std::pair<int, std::string>> spawned;
  size_t seen = 0;
  // Refs and not raw pointers: a faded label's entry turns null, so a new label placed at the same
  // address is still counted as new.
  std::vector<engine::Ref<CharacteristicChangedEffect>> known;
  for (int frame = 0; frame < 60; ++frame) {
    // Stepping comes before looking, so frame 0 is the very frame in which the changes were made.
    world.Step();
    for (CharacteristicChangedEffect* l : Labels()) {
      bool isNew = true;
      for (auto& k : known) isNew = isNew && k.get() != l;
      if (isNew) {
        known.emplace_back(l);
        spawned.emplace_back(frame, l->valueText->text());
      }
    }
    seen = known.size();
  }
  // Must hold before the entries of `spawned` are indexed below.
  ASSERT_EQ(seen, 3u);
  // 0.2 s is 12 frames at 60 frames a second.
  EXPECT_EQ(spawned[0], std::make_pair(0, std::string("-1")));
  EXPECT_EQ(spawned[1], std::make_pair(12, std::string("-2")));
  EXPECT_EQ(spawned[2], std::make_pair(24, std::string("-3")));
}

TEST_F(CharacteristicUITest, WaitingLabelsHoldWhileTheGameIsPaused) {
  Play();
  U("Life")->LessValue(1);
  U("Mind")->LessValue(1);
  world.Step();
  ASSERT_EQ(Labels().size(), 1u);
  world.time.timeScale = 0;
  // 120 frames are ten times the 12-frame delay, so a wait measured in real time would have let
  // the second label through.
  world.StepFrames(120);
  EXPECT_EQ(Labels().size(), 1u);  // neither the second label nor the first one's fade moved on
  world.time.timeScale = 1;
  // The delay starts counting again with game time: 12 frames bring the second label while the
  // first is still fading, hence two.
  world.StepFrames(12);
  EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(CharacteristicUITest, TwoKindsInOneFrameDoNotWaitForEachOther) {
  Play();
  U("Life")->AddValue(4);
  U("Mind")->LessValue(4);
  world.Step();
  std::vector<std::string> texts = LabelTexts();
  // Which label comes first among the children is not under test. Sorting puts `+4` before `-4`
  // because plus precedes minus in ASCII.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"+4", "-4"}));
}

TEST_F(CharacteristicUITest, TwoChangesOfOneStatisticInOneFrameBothShowTheLater) {
  Play();
  U("Life")->LessValue(3);
  U("Life")->LessValue(2);
  // The first label comes in the first step and the second 12 frames later, which is the
  // thirteenth.
  world.StepFrames(13);
  // A label reads the statistic's latest change when it is made, not the amount at the time of the
  // notice. Both are made after the second call, so both say -2, while the bar shows the true
  // total of 50 - 3 - 2 = 45.
  EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"-2", "-2"}));
  EXPECT_EQ(BarText(0), "45/100");
}

TEST_F(CharacteristicUITest, DestroyedBarsAndControllersAreLeftOut) {
  Play();
  std::vector<CharacteristicUnitValueUI*> bars = Bars();
  // Takes effect without a step: the changes that follow must already skip this bar, and Bars no
  // longer lists it.
  world.Destroy(&bars[0]->object());
  U("Life")->LessValue(3);  // its bar is gone: its handlers are skipped
  U("Mind")->LessValue(5);
  EXPECT_EQ(BarText(0), "90/100");  // the Mind bar is the first left
  // Labels waiting their turn go with their controller.
  world.Step();
  // Two decreases were raised, but only the first has its label so far; the other is still waiting
  // for its turn when the controller goes.
  ASSERT_EQ(Labels().size(), 1u);
  world.Destroy(&labels->object());
  // Well past the 12-frame delay, so a waiting label that had outlived its controller would have
  // shown up by now.
  world.StepFrames(30);
  EXPECT_EQ(world.FindFirst<CharacteristicChangedEffect>(), nullptr);
  U("Mind")->LessValue(5);
  world.StepFrames(2);
  // 90 - 5: bars go on following their statistic without the label controller.
  EXPECT_EQ(BarText(0), "85/100");
}

TEST_F(CharacteristicUITest, NoLabelsWithoutAnEffectTemplateOrAnchor) {
  Play();
  Put("t/NotALabel",
      R"({"type":"Template","object":{"id":1,"name":"x","components":[{"type":"RectTransform"}]}})");
  labels->effectPrefab = engine::Assets::Get().Load<engine::Template>("t/NotALabel");
  U("Life")->LessValue(1);
  world.StepFrames(2);
  // A template without the label component must leave no stray instance in the world, so the
  // search goes by the name a clone of it would have.
  EXPECT_EQ(world.FindObject("x(Clone)"), nullptr);
  // Puts a working template back, so that the checks that follow depend on the anchors alone.
  labels->effectPrefab = engine::Assets::Get().Load<engine::Template>("state/characteristicui/ChangeLabel");
  // Each kind flies between both anchors, so either one missing shows no label of either kind.
  engine::Ref<engine::RectTransform> lessAnchor = labels->lessTarget;
  labels->lessTarget = nullptr;
  U("Life")->LessValue(1);
  // Increases and decreases are tried together because they are made at different moments: one
  // inside the call, the other at the end of the frame.
  U("Life")->AddValue(1);
  world.StepFrames(2);
  EXPECT_TRUE(Labels().empty());
  labels->lessTarget = lessAnchor;
  labels->addTarget = nullptr;
  U("Life")->LessValue(1);
  U("Life")->AddValue(1);
  world.StepFrames(2);
  EXPECT_TRUE(Labels().empty());
  labels->addTarget = lessAnchor;  // both anchors set again: labels come back
  U("Life")->AddValue(1);
  // Exactly one label: the changes made while an anchor was missing were dropped and not saved up
  // for later.
  EXPECT_EQ(LabelTexts(), std::vector<std::string>{"+1"});
}

TEST_F(CharacteristicUITest, NoBarsWithoutACollection) {
  Put("t/Collection", R"({"type":"CharacteristicCollection","collection":[]})");
  // The manager here names no collection, while the form has both its root and its bar template,
  // so the lack of a collection is the one thing that can keep bars away. Play is not used, and
  // the fixture's three pointers stay null.
  source->files["scenes/Empty.json"] = R"({"objects":[
    {"id":2,"name":"GameState","components":[{"type":"CharacteristicManager"}]},
    {"id":3,"name":"Bars","components":[{"type":"RectTransform"},
      {"type":"CharacteristicsUIForm","root":{"object":3,"component":"RectTransform"},
       "unitPrefab":"state/characteristicui/CharacteristicBar"}]}]})";
  engine::LoadSceneFile(world, "Empty");
  world.Step();
  // Searches the whole world and not just the form's root, so a bar placed anywhere would be
  // found.
  EXPECT_EQ(world.FindFirst<CharacteristicUnitValueUI>(), nullptr);
}

}  // namespace
