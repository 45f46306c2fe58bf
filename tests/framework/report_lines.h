// Collects the report lines a test run prints.
#pragma once

#include <string>
#include <vector>

#include "engine/core/report.h"

namespace test_util {

// Collects report lines as "kind: detail" while alive.
class Reports {
 public:
  Reports() {
    previous_ = engine::SetReportSink([this](std::string_view kind, std::string_view detail) {
      lines.push_back(std::string(kind) + ": " + std::string(detail));
    });
  }
  ~Reports() { engine::SetReportSink(previous_); }
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;
  std::vector<std::string> lines;

 private:
  engine::ReportSink previous_;
};

}  // namespace test_util
