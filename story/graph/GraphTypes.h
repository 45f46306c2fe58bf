// Small value types the node graph stores: rectangles and integer vectors.
#pragma once

#include "engine/data/archive.h"

// Plain value types whose members start at zero, compare member by member and are read and written
// through Reflect. The strings given to the archive are the stored field names, so changing one
// changes the content format even if the C++ member keeps its name.
struct GraphRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const GraphRect&) const = default;
  void Reflect(engine::Archive& a) {
    a("x", x);
    a("y", y);
    a("width", width);
    a("height", height);
  }
};

struct GraphRectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const GraphRectInt&) const = default;
  void Reflect(engine::Archive& a) {
    a("x", x);
    a("y", y);
    a("width", width);
    a("height", height);
  }
};

struct GraphVector2Int {
  int x = 0, y = 0;
  bool operator==(const GraphVector2Int&) const = default;
  void Reflect(engine::Archive& a) {
    a("x", x);
    a("y", y);
  }
};

struct GraphVector3Int {
  int x = 0, y = 0, z = 0;
  bool operator==(const GraphVector3Int&) const = default;
  void Reflect(engine::Archive& a) {
    a("x", x);
    a("y", y);
    a("z", z);
  }
};
