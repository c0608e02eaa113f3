/*
 * Turns the text of an end condition into autopilot options, then plays one run with them: the
 * pilot is stepped frame by frame, its lines go to stdout after each step, and the outcome becomes
 * a summary and an exit code. Parsing writes to the options only after the value has passed its
 * checks, so a rejected value leaves them as they were.
 */
#include "app/autopilot/AutopilotRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"

namespace autopilot {

bool ParseUntil(const std::string& value, AutopilotOptions& options, std::string* error) {
    const auto colon = value.find(':');
    const std::string kind = value.substr(0, colon);
    // Only the first colon splits, so "milestone:a:b" looks for "a:b".
    const std::string arg = colon == std::string::npos ? "" : value.substr(colon + 1);
    auto fail = [&] {
        if (error)
            *error = "--until: expected island:N (0 to 3), minutes:M or milestone:TEXT, got '" + value + "'";
        return false;
    };
    if (colon == std::string::npos || arg.empty()) return fail();
    try {
        size_t used = 0;
        if (kind == "island") {
            const int n = std::stoi(arg, &used);
            // stoi stops at the first non-digit: "2x" gives 2 with used = 1, and the length check
            // rejects it.
            if (used != arg.size() || n < 0 || n > 3) return fail();
            options.untilIsland = n;
            return true;
        }
        if (kind == "minutes") {
            const double m = std::stod(arg, &used);
            if (used != arg.size() || !std::isfinite(m) || m <= 0 || m > 100000) return fail();
            options.untilMinutes = m;
            // The time limit must lie beyond the goal or the run could fail first: with the
            // default 300, 400 raises it to 401 and 10 leaves it.
            options.limitMinutes = std::max(options.limitMinutes, m + 1);
            return true;
        }
    } catch (const std::exception&) {
        return fail();
    }
    if (kind == "milestone") {
        options.untilMilestone = arg;
        return true;
    }
    return fail();
}

int RunAutopilot(game::GameBoot& game, engine::HeadlessApplication& app, const AutopilotRunOptions& options,
                 const std::function<bool()>& stop) {
    engine::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    Autopilot pilot(game, app, options.pilot);
    auto print = [&pilot] {
        for (const std::string& line : pilot.TakeLines()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    while (!pilot.Finished() && !(stop && stop())) {
        pilot.Step();
        print();
    }
    print();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int errors = log.Count(engine::ELogLevel::Error);
    std::printf("autopilot: %s after %.2f simulated minutes in %.1f s wall, %d error(s) logged\n",
                pilot.Succeeded() ? "done" : (pilot.Finished() ? "failed" : "stopped"), pilot.Minutes(), wall,
                errors);
    if (!pilot.Finished()) std::printf("autopilot: stopped while: %s\n", pilot.Describe().c_str());
    // A run ended by `stop` is not finished, so it returns 4 as well.
    int code = pilot.Succeeded() ? 0 : 4;
    if (!options.summaryFile.empty()) {
        std::ofstream out(options.summaryFile, std::ios::binary | std::ios::trunc);
        out << pilot.SummaryJson(wall, errors);
        if (!out) {
            std::fprintf(stderr, "drillisles-sim: could not write the summary to '%s'\n", options.summaryFile.c_str());
            // A failed write turns only 0 into 1; a 4 from the run is kept.
            code = code ? code : 1;
        }
    }
    return code;
}

} // namespace autopilot
