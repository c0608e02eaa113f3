#pragma once
// The runner's side of the autopilot: what --until means, and one whole run
// with its milestone lines on stdout and the JSON summary written to a file.
//
//   AutopilotRunOptions run;
//   if (!ParseUntil("island:2", run.pilot, &error)) ...
//   int code = RunAutopilot(boot, app, run, [] { return stopRequested; });
#include <functional>
#include <string>

#include "app/autopilot/Autopilot.h"

namespace autopilot {

struct AutopilotRunOptions {
    AutopilotOptions pilot;
    std::string summaryFile; // empty: no summary file
};

// "island:N" (0 to 3), "minutes:M" (above 0) or "milestone:TEXT"; false with `error` set otherwise.
bool ParseUntil(const std::string& value, AutopilotOptions& options, std::string* error);

// Plays until the autopilot is done, fails or `stop` answers true. Returns 0
// when it got there, 4 when it failed or got stuck, 1 when the summary could
// not be written.
int RunAutopilot(game::GameBoot& game, engine::HeadlessApplication& app, const AutopilotRunOptions& options,
                 const std::function<bool()>& stop);

} // namespace autopilot
