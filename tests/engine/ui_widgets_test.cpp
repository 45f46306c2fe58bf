// Controls: slider, toggle and text input events, scroll positions, the joystick, content-made screens.
#include "engine/data/scene_file.h"
#include "engine/ui/widgets.h"
#include "ui_test_util.h"

using namespace engine;
using namespace uitest;

namespace {

// Drives each control through its setters and through simulated pointer, key and wheel input, then
// checks its value, the events it raised and the parts it moves. The tests hang their controls
// under one canvas made on first use by Root(). Calls on the EventSystem are checked straight
// afterwards, while typed text, keys and the wheel are checked after world.Step(). The last test
// loads its screen from JSON instead of building it in code.
class WidgetTest : public UiTest {
 protected:
  Object* Root() {
    // Created on demand, after SetUp has registered the types; later calls return the same canvas.
    if (!root) root = &MakeCanvas("Canvas")->object();
    return root;
  }
  Object* root = nullptr;
};

TEST_F(WidgetTest, SliderClampsRoundsAndReportsOnlyChanges) {
  RectTransform* area = MakeBox("Slider", Root(), {400, 40});
  auto* slider = area->object().AddComponent<Slider>();
  RectTransform* fill = MakeRect("Fill", &area->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  slider->fillRect = fill;
  std::vector<float> seen;
  // Added before the limits are set, so the list checked below also shows that setting them raised
  // no event while the value was 0.
  slider->onValueChanged.Add([&seen](float v) { seen.push_back(v); });
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  struct Step {
    float set;
    float value;
  };
  // 3.4 rounds to 3 and is reported; 3.2 gives 3 again and is not. 20 and -5 are clamped to 10 and
  // 0, and 7.5 rounds up to 8. Five calls make four events.
  const Step steps[] = {{3.4f, 3}, {3.2f, 3}, {20, 10}, {-5, 0}, {7.5f, 8}};
  for (const Step& s : steps) {
    slider->SetValue(s.set);
    EXPECT_EQ(slider->value(), s.value) << s.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{3, 10, 0, 8}));
  // 8 out of 10 puts the fill's right anchor at 0.8.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);  // the fill follows the value
  slider->SetValueWithoutNotify(2);
  // The value changes but the list still has its four entries.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(slider->value(), 2);
  // Lowering the maximum below the value clamps it and reports it.
  slider->SetMaxValue(1);
  EXPECT_EQ(seen.back(), 1);
}

TEST_F(WidgetTest, SliderFollowsThePointerWithoutADragThreshold) {
  RectTransform* area = MakeBox("Slider", Root(), {400, 40});  // x 760..1160
  auto* slider = area->object().AddComponent<Slider>();
  area->object().AddComponent<UiImage>();
  RectTransform* fillArea = MakeRect("FillArea", &area->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  slider->fillRect = MakeRect("Fill", &fillArea->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  slider->SetMaxValue(100);
  EventSystem& es = EventSystem::Get();
  es.PointerDown(1, {860, 540});
  // 860 is 100 along a track of 400, a quarter of the range. The press alone sets the value.
  EXPECT_FLOAT_EQ(slider->value(), 25);
  es.PointerMove(1, {863, 540});  // a small move already drags
  EXPECT_FLOAT_EQ(slider->value(), 25.75f);
  es.PointerMove(1, {2000, 540});
  // The pointer may leave the track during a drag; the value stops at the maximum.
  EXPECT_FLOAT_EQ(slider->value(), 100);
  es.PointerUp(1, {2000, 540});
  slider->direction = Slider::Direction::RightToLeft;
  es.PointerDown(1, {860, 540});
  es.PointerUp(1, {860, 540});
  // The same point now counts from the right edge: (1160 - 860) / 400 = 0.75.
  EXPECT_FLOAT_EQ(slider->value(), 75);
  slider->interactable = false;
  // If the slider still reacted, this press would give 25, so an unchanged 75 shows that it was
  // ignored.
  es.PointerDown(1, {1060, 540});
  es.PointerUp(1, {1060, 540});
  EXPECT_FLOAT_EQ(slider->value(), 75);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsMark) {
  UiImage* box = MakeImage("Toggle", Root(), {60, 60});
  auto* toggle = box->object().AddComponent<Toggle>();
  UiImage* mark = MakeImage("Mark", &box->object(), {40, 40});
  toggle->graphic = mark;
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&seen](bool on) { seen.push_back(on); });
  // A new toggle is on, and the order of events below depends on that, hence the ASSERT.
  ASSERT_TRUE(toggle->isOn());
  EXPECT_TRUE(TapObject(world, "Toggle"));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark->enabled());
  toggle->SetIsOn(false);  // no change, no event
  EXPECT_TRUE(TapObject(world, "Toggle"));
  EXPECT_TRUE(mark->enabled());
  toggle->SetIsOnWithoutNotify(false);
  // Only the two taps are listed: setting the same state again and the silent setter add nothing.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class InputFieldTest : public WidgetTest {
 protected:
  void SetUp() override {
    // Must come first: it registers the component types and sets the screen size that the objects
    // below rely on.
    WidgetTest::SetUp();
    field = MakeImage("Name", Root(), {400, 60})->object().AddComponent<InputField>();
    label = MakeBox("Label", &field->object(), {380, 50})->object().AddComponent<Text>();
    // Both texts lie over the field, so they are taken out of pointer hits to let a tap reach the
    // field itself.
    label->raycastTarget = false;
    placeholder = MakeBox("Hint", &field->object(), {380, 50})->object().AddComponent<Text>();
    placeholder->raycastTarget = false;
    field->textComponent = label;
    field->placeholder = placeholder;
    field->characterLimit = 3;
    field->onValueChanged.Add([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.Add([this](std::string s) { ends.push_back(s); });
    // Covers x 1510..1610, well clear of the field's 760..1160, so a tap here cannot land on the
    // field.
    MakeImage("Elsewhere", Root(), {100, 100}, {600, 0});
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingCountsCodePointsAndReturnEndsTheEdit) {
  Input& in = Input::Get();
  EXPECT_TRUE(TapObject(world, "Name"));
  EXPECT_TRUE(field->isFocused());
  // Each of these characters takes three bytes in UTF-8. A limit counted in bytes would keep just
  // one; counted in code points it keeps three.
  in.TypeText("你好世界");  // one beyond the limit
  world.Step();
  EXPECT_EQ(field->text(), "你好世");
  EXPECT_EQ(label->text(), "你好世");
  EXPECT_FALSE(placeholder->enabled());
  // Pressed and released before the step, and the key still counts. It removes a whole character,
  // not one byte.
  in.PressKey("backspace");
  in.ReleaseKey("backspace");
  world.Step();
  EXPECT_EQ(field->text(), "你好");
  in.PressKey("return");
  in.ReleaseKey("return");
  world.Step();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"你好"});
  in.TypeText("x");  // not focused: nothing is typed in
  world.Step();
  EXPECT_EQ(field->text(), "你好");
  // The typed text arrives as one change, not one per character. Return and the unfocused "x" add
  // none.
  EXPECT_EQ(changes, (std::vector<std::string>{"你好世", "你好"}));
}

TEST_F(InputFieldTest, EscapeRestoresAndAPressElsewhereEndsTheEdit) {
  Input& in = Input::Get();
  field->SetText("ab");
  changes.clear();
  EXPECT_TRUE(TapObject(world, "Name"));
  in.TypeText("c");
  world.Step();
  EXPECT_EQ(field->text(), "abc");
  in.PressKey("escape");
  world.Step();
  // Back to the text the field had when the edit began. Escape also ends the edit, and the event
  // carries the restored text.
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(ends, std::vector<std::string>{"ab"});
  EXPECT_TRUE(TapObject(world, "Name"));
  in.TypeText("d");
  world.Step();
  EXPECT_TRUE(TapObject(world, "Elsewhere"));
  EXPECT_FALSE(field->isFocused());
  // Losing the focus keeps what was typed, unlike escape, so the second edit ends with "abd".
  EXPECT_EQ(ends, (std::vector<std::string>{"ab", "abd"}));
  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
}

TEST_F(WidgetTest, ScrollPositionsAreNormalisedOverTheHiddenPart) {
  RectTransform* view = MakeBox("View", Root(), {400, 400});
  view->object().AddComponent<UiImage>();
  auto* scroll = view->object().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  // Anchored and pivoted at its top edge, so its anchored y is the distance scrolled. The hidden
  // part is 1000 - 400 = 600.
  RectTransform* content = MakeRect("Content", &view->object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000});
  scroll->content = content;
  std::vector<glm::vec2> seen;
  scroll->onValueChanged.Add([&seen](glm::vec2 v) { seen.push_back(v); });
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600.0f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  // Position 1 is the top and 0 the bottom, so y = (1 - 0.25) x 600 = 450.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 450.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5);
  EXPECT_EQ(seen.size(), 2u);
  // The wheel and drags stay inside the content when clamped.
  Input& in = Input::Get();
  in.MoveMouse({960, 540});
  in.Scroll({0, -1000});
  world.Step();
  // Scrolling down from 450 would go far past the end, and is held at 600.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600.0f);
  EventSystem& es = EventSystem::Get();
  es.PointerDown(1, {960, 540});
  // This move only starts the drag. Distances count from here, not from the press at 540, so the
  // next one gives 600 - 420 = 180.
  es.PointerMove(1, {960, 520});
  es.PointerMove(1, {960, 100});  // the drag began at 520: 420 down
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 180.0f);
  es.PointerMove(1, {960, -180});  // 700 down would leave the view empty above the content
  es.PointerUp(1, {960, -180});
  // 600 - 700 = -100 is clamped to 0.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(WidgetTest, JoystickAxesFollowTheFinger) {
  RectTransform* pad = MakeBox("Pad", Root(), {200, 200});
  pad->object().AddComponent<UiImage>();
  auto* stick = pad->object().AddComponent<Joystick>();
  RectTransform* knob = MakeBox("Knob", &pad->object(), {50, 50});
  stick->handle = knob;
  EventSystem& es = EventSystem::Get();
  es.PointerDown(4, {1010, 540});
  // The pad's half width of 100 is the full travel, so 50 to the right of its centre is 0.5, and
  // the knob moves by the same 50.
  EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
  EXPECT_EQ(knob->anchoredPosition(), glm::vec2(50, 0));
  es.PointerMove(4, {960, 340});  // beyond the edge: held at length 1
  EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f);
  stick->axisOptions = Joystick::AxisOptions::Horizontal;
  es.PointerMove(4, {1060, 640});
  // The finger is at (1, 1) in pad units. The vertical part is dropped before the length is
  // limited; the other way round this would be about 0.71.
  EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
  EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);
  es.PointerUp(4, {1060, 640});
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0.0f));
}

// A screen written as content: designer-bound clicks, references between objects, copies.
TEST_F(WidgetTest, AScreenFromSceneJsonTapsThroughItsBoundEvents) {
  // The button's calls name objects by id, and object 4 comes later in the text than the button,
  // so references have to work forwards as well as backwards. One click runs both calls, with the
  // arguments written here.
  Json scene = Json::parse(R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "sortingOrder": 2},
      {"type": "CanvasScaler", "referenceResolution": [1920, 1080]}],
     "children": [
      {"id": 2, "name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "CanvasGroup", "alpha": 1}]},
      {"id": 3, "name": "OK", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 80], "anchoredPosition": [0, -200]},
        {"type": "UiImage", "color": [0.2, 0.4, 0.8, 1]},
        {"type": "Button", "onClick": [
          {"target": {"object": 2, "component": "CanvasGroup"}, "method": "SetAlpha", "args": [0.25]},
          {"target": {"object": 4, "component": "Toggle"}, "method": "SetIsOn", "args": [false]}]}],
       "children": [
        {"id": 5, "name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "确定", "fontSize": 40, "alignment": 4, "raycastTarget": false}]}]},
      {"id": 4, "name": "Sound", "components": [
        {"type": "RectTransform", "sizeDelta": [60, 60], "anchoredPosition": [0, 200]},
        {"type": "UiImage"},
        {"type": "Toggle", "isOn": true}]}]}]})");
  LoadSceneJson(world, "Menu", scene, "scenes/Menu.json");
  std::string why;
  ASSERT_TRUE(TapObject(world, "OK", &why)) << why;
  auto* group = world.FindObject("Canvas/Panel")->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FALSE(world.FindObject("Sound")->GetComponent<Toggle>()->isOn());
  EXPECT_EQ(world.FindObject("Label")->GetComponent<Text>()->text(), "确定");
  // A copy of the button carries its own bound calls and still works.
  Object* copy = Instantiate(*world.FindObject("OK"), &world.FindObject("Canvas")->transform());
  // A name of its own and a place clear of the original make sure that the tap by name below
  // reaches the copy.
  copy->name = "Copy";
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({600, 0});
  // Put back to 1, so that 0.25 can only come from the copy's click. The panel is outside the
  // copied button, so the copied call still acts on the same panel.
  group->alpha = 1;
  ASSERT_TRUE(TapObject(world, "Copy", &why)) << why;
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

}  // namespace
