#include "app/autopilot/AutopilotRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/GameBoot.h"

namespace autopilot {
namespace {

std::string Slug(const std::string& name) {
    std::string out;
    for (char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
        else if (c >= 'A' && c <= 'Z') out += char(c - 'A' + 'a');
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The saves as they stand at a milestone, for a picture of the island then.
bool KeepSaves(game::GameBoot& game, const AutopilotRunOptions& options, size_t index, const Milestone& m) {
    namespace fs = std::filesystem;
    game.FlushPendingWrites();
    std::error_code ec;
    const fs::path to = fs::path(options.shotsDir) / fmt::format("{:02}-{}", index + 1, Slug(m.name));
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    fs::copy(fs::path(options.dataDir) / "Saves", to / "Saves", fs::copy_options::recursive, ec);
    if (ec) std::fprintf(stderr, "drillisles-sim: --shots: could not copy the saves to '%s': %s\n",
                         to.string().c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

bool ParseUntil(const std::string& value, AutopilotOptions& options, std::string* error) {
    const auto colon = value.find(':');
    const std::string kind = value.substr(0, colon);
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
            if (used != arg.size() || n < 0 || n > 3) return fail();
            options.untilIsland = n;
            return true;
        }
        if (kind == "minutes") {
            const double m = std::stod(arg, &used);
            if (used != arg.size() || !std::isfinite(m) || m <= 0 || m > 100000) return fail();
            options.untilMinutes = m;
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
    size_t kept = 0;
    bool shotsOk = true;
    while (!pilot.Finished() && !(stop && stop())) {
        pilot.Step();
        print();
        if (!options.shotsDir.empty())
            for (; kept < pilot.Milestones().size(); ++kept)
                shotsOk = KeepSaves(game, options, kept, pilot.Milestones()[kept]) && shotsOk;
    }
    print();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int errors = log.Count(engine::ELogLevel::Error);
    std::printf("autopilot: %s after %.2f simulated minutes in %.1f s wall, %d error(s) logged\n",
                pilot.Succeeded() ? "done" : (pilot.Finished() ? "failed" : "stopped"), pilot.Minutes(), wall,
                errors);
    if (!pilot.Finished()) std::printf("autopilot: stopped while: %s\n", pilot.Describe().c_str());
    int code = pilot.Succeeded() ? 0 : 4;
    if (!shotsOk && code == 0) code = 1;
    if (!options.summaryFile.empty()) {
        std::ofstream out(options.summaryFile, std::ios::binary | std::ios::trunc);
        out << pilot.SummaryJson(wall, errors);
        if (!out) {
            std::fprintf(stderr, "drillisles-sim: could not write the summary to '%s'\n", options.summaryFile.c_str());
            code = code ? code : 1;
        }
    }
    return code;
}

} // namespace autopilot
