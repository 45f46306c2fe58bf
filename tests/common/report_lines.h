// Collects the engine's report lines as "kind: detail" while alive, then puts the earlier sink back.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/report.h"

namespace test_reports {

class ReportLines {
 public:
  std::vector<std::string> lines;

  ReportLines() {
    previous_ = engine::SetReportSink([this](std::string_view kind, std::string_view detail) {
      lines.push_back(std::string(kind) + ": " + std::string(detail));
    });
  }
  ~ReportLines() { engine::SetReportSink(previous_); }
  ReportLines(const ReportLines&) = delete;
  ReportLines& operator=(const ReportLines&) = delete;

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

 private:
  engine::ReportSink previous_;
};

}  // namespace test_reports
