/*
 * Passes each line to one process-wide sink, kept in a function-local static so it is constructed
 * before first use.
 */
#include "engine/core/report.h"

namespace engine {
namespace {
ReportSink& Sink() {
  static ReportSink sink;
  return sink;
}
}  // namespace

void Report(std::string_view kind, std::string_view detail) {
  if (auto& s = Sink()) s(kind, detail);
}

bool Reporting() { return bool(Sink()); }

ReportSink SetReportSink(ReportSink sink) {
  ReportSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace engine
