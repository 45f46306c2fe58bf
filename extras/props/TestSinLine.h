// Draws a sine curve with the line renderer it is given: a check that lines reach the screen.
#pragma once

#include "engine/render/line_renderer.h"

class TestSinLine : public engine::Behaviour {
  ENGINE_TYPE(TestSinLine, engine::Behaviour)
 public:
  engine::Ref<engine::LineRenderer> line;

  void Start() override;
  void Reflect(engine::Archive& a) override;
};
