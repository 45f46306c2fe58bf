// A world with a screen-sized canvas and helpers that make interface objects for the widget tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register.h"
#include "interface/layout/Register.h"
#include "interface/widgets/Register.h"

namespace widgettest {

class InterfaceWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    RegisterWidgetTypes();
    RegisterLayoutTypes();
    engine::Screen::Get().SetSize(1920, 1080);
    engine::Object* o = world.CreateObject("Canvas");
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Canvas>();
    auto* scaler = o->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    canvas = o;
  }

  // A centred rectangle `size` big at `pos` from the parent's middle.
  engine::RectTransform* Box(const std::string& name, engine::Object* parent, glm::vec2 size,
                             glm::vec2 pos = glm::vec2(0.0f)) {
    engine::Object* o = world.CreateObject(name, parent ? parent : canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  engine::World world;
  engine::Object* canvas = nullptr;
};

}  // namespace widgettest
