// Instances of the classes of a code module's list: the module's classes are an explicit ordered list
// (a search of the module would find them), and that order is part of the behaviour.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/type.h"

namespace engine {

// One new instance of every class in `classes` (entries with `type` and `module`) that belongs to
// `module`, has T as its direct base (not T itself, not deeper ones) and can be made, in list order.
template <class T, class Entries>
std::vector<std::unique_ptr<T>> MakeDirectSubclasses(const Entries& classes, std::string_view module) {
  std::vector<std::unique_ptr<T>> out;
  for (const auto& e : classes)
    if (e.module == module && e.type->base == &TypeOf<T>() && e.type->create)
      out.emplace_back(static_cast<T*>(e.type->create().release()));
  return out;
}

}  // namespace engine
