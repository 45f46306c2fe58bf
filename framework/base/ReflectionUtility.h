// Makes one instance of every direct subclass of a base, in the order the code module lists them.
//
// Stands for a search of the code module: the module's classes are an explicit ordered list
// (ReflectionUtility.cpp, and the procedures' list in flow/procedure/Register.cpp), and that order is
// part of the behaviour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_list.h"

class ReflectionUtility {
 public:
  // The game's main code module, and the framework module.
  static constexpr std::string_view kGameModule = "game";
  static constexpr std::string_view kFrameworkModule = "framework";

  struct ClassEntry {
    const engine::TypeInfo* type;
    std::string module;
  };

  template <class T>
  static std::vector<std::unique_ptr<T>> GetAllReflectionClassIns() {
    return GetAllReflectionClassIns<T>(kGameModule);
  }
  template <class T>
  static std::vector<std::unique_ptr<T>> GetAllReflectionClassIns(std::string_view assemblyName) {
    return engine::MakeDirectSubclasses<T>(Classes(), assemblyName);
  }
  // The class named `name` in `module`, or nothing.
  static const engine::TypeInfo* FindClass(std::string_view name, std::string_view module);

  // The game module's classes that live above this layer (the procedures), in the module's order;
  // set where those types are registered, before a world first asks. Replaces an earlier list.
  static void ListGameClasses(std::vector<const engine::TypeInfo*> types);

  // The module lists of the current world (tests may add classes of their own).
  static std::vector<ClassEntry>& Classes();
};
