// A world with a story label (text, parser, animator) for the animated rich-text tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register.h"
#include "story/richtext/GLR_Parser.h"
#include "story/richtext/GlyphraAnimator.h"
#include "story/richtext/Register.h"

namespace richtexttest {

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterUiTypes();
    RegisterRichTextTypes();
    engine::Screen::Get().SetSize(1920, 1080);
  }

  // A wide label (no wrapping) with the given components.
  engine::Text* MakeLabel(bool parser = true, bool animator = true, const std::string& name = "Label") {
    engine::Object* o = world.CreateObject(name);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({4000.0f, 400.0f});
    auto* text = o->AddComponent<engine::Text>();
    if (parser) o->AddComponent<GLR_Parser>();
    if (animator) o->AddComponent<GlyphraAnimator>();
    return text;
  }

  static bool HasFont() { return engine::UiFont() != nullptr; }

  // Code points [start, end) of the label's text without tags.
  static std::string Slice(engine::Text& text, int start, int end) {
    std::u32string cps = engine::DecodeUtf8(text.label().parsedText());
    return engine::EncodeUtf8(cps.substr(size_t(start), size_t(end - start)));
  }

  // The laid-out vertices of the label's first mesh, without any edits.
  static std::vector<glm::vec3> LaidOut(engine::Text& text) {
    engine::TextLabel& l = text.label();
    l.ForceMeshUpdate();
    return l.textInfo().meshInfo.at(0).vertices;
  }

  engine::World world;
};

}  // namespace richtexttest
