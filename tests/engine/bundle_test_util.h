// Helpers for the content-pack tests: a content tree written from a table, packed into a data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/bundle/pack.h"

namespace packtest {

// Writes every (path, text) under `root`, making folders as needed.
inline void WriteTree(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
  for (const auto& [path, text] : files) {
    std::filesystem::path file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
}

// Packs `content` into `data` as the build step does; the test fails when packing fails.
inline void Pack(const std::filesystem::path& content, const std::filesystem::path& data) {
  std::string error;
  auto plan = engine::PlanPacks(content, error);
  ASSERT_TRUE(plan) << error;
  ASSERT_TRUE(engine::WritePacks(content, *plan, data, error)) << error;
}

// A scene file with one root object per name.
inline std::string SceneWith(std::initializer_list<std::string> names, const std::string& component = "") {
  std::string objects;
  int id = 1;
  for (const std::string& n : names) {
    if (!objects.empty()) objects += ",";
    objects += "{\"id\":" + std::to_string(id++) + ",\"name\":\"" + n + "\"";
    if (!component.empty()) objects += ",\"components\":[{\"type\":\"" + component + "\"}]";
    objects += "}";
  }
  return "{\"objects\":[" + objects + "]}";
}

}  // namespace packtest
