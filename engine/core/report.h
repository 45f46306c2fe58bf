// What a player or tester would care about, as "kind: detail" lines (printed by the headless runner).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

using ReportSink = std::function<void(std::string_view kind, std::string_view detail)>;

// Sends one line to the current sink (none: dropped). Main thread only.
void Report(std::string_view kind, std::string_view detail);
// Whether a sink listens: a line that costs something to make is made only then.
bool Reporting();
// Replaces the sink; answers the previous one.
ReportSink SetReportSink(ReportSink sink);

}  // namespace engine
