/*
 * Builds a fixed set of sine points once at start and hands them to the line renderer.
 */
#include "extras/props/TestSinLine.h"

#include <cmath>

#include "engine/data/archive.h"

void TestSinLine::Start() {
  engine::LineRenderer* l = line.get();
  if (!l) return;
  // 720 points half a radian apart: x from 0 to 359.5.
  std::vector<glm::vec3> points;
  points.reserve(720);
  for (int i = 0; i < 720; ++i) {
    float x = float(i) * 0.5f;
    // For i = 3 this gives x = 1.5 and y of about 0.997.
    points.emplace_back(x, std::sin(x), 0.0f);
  }
  l->SetPositions(std::move(points));
}

void TestSinLine::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("line", line);
}
