// The keypad panel: keys build a code, a confirmation (by the player or by itself) tells the designer's
// events whether it matches, and the display follows the typed code. Also the shipped panel's wiring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "extras/Register.h"
#include "extras/keypad/PasswordButton.h"
#include "extras/keypad/PasswordDisplay.h"
#include "extras/keypad/PasswordInteractiveUI.h"

namespace {

struct Keypad {
  engine::World world;
  PasswordInteractiveUI* pad = nullptr;
  PasswordDisplay* display = nullptr;
  engine::Text* label = nullptr;
  std::vector<PasswordButton*> keys;
  int successes = 0, failures = 0;
  std::vector<std::string> changes;

  Keypad(const std::string& code, bool autoConfirm, bool autoClean, std::vector<std::string> keyTexts) {
    RegisterGameTypes();
    engine::Object* root = world.CreateObject("Pad");
    root->AddComponent<engine::RectTransform>();
    root->SetActive(false);
    for (const std::string& k : keyTexts) {
      engine::Object* b = world.CreateObject("Key" + k, root);
      b->AddComponent<engine::RectTransform>();
      keys.push_back(b->AddComponent<PasswordButton>());
      keys.back()->key = k;
    }
    pad = root->AddComponent<PasswordInteractiveUI>();
    pad->password = code;
    pad->autoConfirm = autoConfirm;
    pad->autoClean = autoClean;
    for (PasswordButton* k : keys) pad->passwordButtons.emplace_back(k);
    pad->onVerifySuccess.Add(engine::Delegate<void()>([this] { ++successes; }));
    pad->onVerifyFailing.Add(engine::Delegate<void()>([this] { ++failures; }));
    pad->onPasswordChanged.Add(
        engine::Delegate<void(std::string)>([this](std::string s) { changes.push_back(s); }));
    engine::Object* shown = world.CreateObject("Display", root);
    shown->AddComponent<engine::RectTransform>();
    label = shown->AddComponent<engine::Text>();
    label->SetText("----");
    display = shown->AddComponent<PasswordDisplay>();
    display->displayText = label;
    display->interactiveUI = pad;
    root->SetActive(true);
  }
  // Clicks the key whose text is `k`.
  void Press(const std::string& k) {
    for (PasswordButton* b : keys)
      if (b->key == k) {
        b->Click();
        return;
      }
    ADD_FAILURE() << "no key " << k;
  }
  void Type(const std::vector<std::string>& ks) {
    for (const std::string& k : ks) Press(k);
  }
};

struct KeypadCase {
  const char* name;
  bool autoConfirm;
  bool autoClean;
  std::vector<std::string> typed;
  bool confirm;  // the player confirms after typing
  int successes;
  int failures;
  const char* shown;  // what the display shows at the end
};

TEST(Keypad, RightWrongAndTooLongCodes) {
  const std::vector<std::string> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const KeypadCase cases[] = {
      {"right, confirmed", false, false, {"0", "4", "1", "7"}, true, 1, 0, "0417"},  // a success keeps the
                                                                                     // code
      {"wrong, confirmed", false, false, {"1", "2", "3", "4"}, true, 0, 1, "1234"},
      {"wrong, confirmed, cleaned", false, true, {"1", "2", "3", "4"}, true, 0, 1, ""},
      {"too long, confirmed", false, true, {"0", "4", "1", "7", "7"}, true, 0, 1, ""},
      {"too short, confirmed", false, false, {"0", "4", "1"}, true, 0, 1, "041"},
      {"nothing typed, not confirmed", false, false, {"0", "4", "1", "7", "7"}, false, 0, 0, "04177"},
      {"right, by itself", true, false, {"0", "4", "1", "7"}, false, 1, 0, "0417"},
      {"short, waits", true, false, {"0", "4", "1"}, false, 0, 0, "041"},
      // Not cleaned, the typed code keeps growing after a wrong fourth key: every further key fails.
      {"wrong fourth key, then more", true, false, {"0", "4", "1", "8", "7", "7"}, false, 0, 3, "041877"},
      {"wrong fourth key, cleaned", true, true, {"0", "4", "1", "8"}, false, 0, 1, ""},
      {"cleaned, then right", true, true, {"9", "9", "9", "9", "0", "4", "1", "7"}, false, 1, 1, "0417"},
      // Past the right code the code no longer matches, even though it starts with it.
      {"right then more, by itself", true, false, {"0", "4", "1", "7", "1"}, false, 1, 1, "04171"},
  };
  for (const KeypadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Keypad k("0417", c.autoConfirm, c.autoClean, digits);
    EXPECT_EQ(k.label->text(), "");  // the display starts empty
    k.Type(c.typed);
    if (c.confirm) k.pad->Confirm();
    EXPECT_EQ(k.successes, c.successes);
    EXPECT_EQ(k.failures, c.failures);
    EXPECT_EQ(k.label->text(), c.shown);
    EXPECT_EQ(k.pad->runtimePassword(), c.shown);
  }
}

TEST(Keypad, EveryKeyAndEveryCleanTellsTheTypedCode) {
  Keypad k("12", false, false, {"1", "2"});
  k.Type({"1", "2"});
  k.pad->Clean();
  EXPECT_EQ(k.changes, (std::vector<std::string>{"1", "12", ""}));
  EXPECT_TRUE(k.label->text().empty());
  EXPECT_FALSE(k.pad->Verify());
}

TEST(Keypad, LengthCountsCharactersAndLetterCaseCounts) {
  {
    // Keys of several characters, and Chinese ones: two characters of code are two keys' worth.
    Keypad k("开门", true, false, {"开", "门"});
    k.Press("开");
    EXPECT_EQ(k.failures + k.successes, 0);  // one character of two, though three bytes of six
    k.Press("门");
    EXPECT_EQ(k.successes, 1);
  }
  {
    Keypad k("ab12", true, false, {"ab", "12", "AB"});
    k.Press("AB");
    EXPECT_EQ(k.failures, 0);
    k.Press("12");
    EXPECT_EQ(k.failures, 1);  // "AB12" is not "ab12"
  }
  Keypad k("ab12", true, true, {"ab", "12"});
  k.Press("ab");
  k.Press("12");
  EXPECT_EQ(k.successes, 1);
}

TEST(Keypad, TheShippedPanelChecksItsCode) {
  engine::World world;
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  auto panel = engine::Assets::Get().Load<engine::Template>("extras/keypad/KeypadPanel");
  ASSERT_NE(panel, nullptr);
  engine::Object* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::Object* made = engine::Instantiate(*panel, &canvas->transform());
  ASSERT_NE(made, nullptr);
  auto* pad = made->GetComponentInChildren<PasswordInteractiveUI>();
  auto* display = made->GetComponentInChildren<PasswordDisplay>();
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->interactiveUI.get(), pad);
  EXPECT_EQ(pad->passwordButtons.size(), 10u);
  int accepted = 0;
  pad->onVerifySuccess.Add(engine::Delegate<void()>([&] { ++accepted; }));
  auto press = [&](const std::string& name) {
    engine::Object* key = world.FindObject(name);
    ASSERT_NE(key, nullptr) << name;
    if (auto* b = key->GetComponent<PasswordButton>())
      b->Click();
    else
      key->GetComponent<engine::Button>()->Press();
  };
  for (const char* name : {"Key1", "Key2", "Key3", "Key4", "KeyConfirm"}) press(name);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(display->displayText->text(), "");  // a wrong code is emptied
  for (const char* name : {"Key0", "Key4", "Key1", "KeyClear"}) press(name);
  EXPECT_EQ(pad->runtimePassword(), "");
  for (const char* name : {"Key0", "Key4", "Key1", "Key7"}) press(name);
  EXPECT_EQ(display->displayText->text(), "0417");
  EXPECT_EQ(accepted, 0);  // the player confirms
  EXPECT_EQ(pad->password.size(), pad->runtimePassword().size());
  pad->onVerifySuccess.calls.calls.clear();  // no story here to switch to
  press("KeyConfirm");
  EXPECT_EQ(accepted, 1);
}

}  // namespace
