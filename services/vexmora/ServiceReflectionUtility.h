// Makes one instance of every direct subclass of a base in a code module, in the module's order.
//
// The module's classes are an explicit ordered list (ServiceReflectionUtility.cpp); adding a
// store module or a login strategy is adding a class there.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/class_list.h"

class ServiceReflectionUtility {
 public:
  // The store wrapper's code module.
  static constexpr std::string_view kModule = "Vexmora.Interface.Runtime";

  struct ClassEntry {
    const engine::TypeInfo* type;
    std::string_view module;
  };
  static const std::vector<ClassEntry>& Classes();

  // Subclasses whose direct base is T (not T itself, not deeper ones) that can be made.
  template <class T>
  static std::vector<std::unique_ptr<T>> GetAllReflectionClassIns(std::string_view assemblyName) {
    return engine::MakeDirectSubclasses<T>(Classes(), assemblyName);
  }
};
