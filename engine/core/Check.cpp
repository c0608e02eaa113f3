/*
 * Formats a failed check as one error log line and returns false, so that DRILL_CHECK can stand
 * directly in a condition.
 */
#include "engine/core/Check.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// "engine/scene/Node.cpp" rather than the build machine's absolute path.
std::string_view SourcePath(std::string_view file) {
    // A folder name counts only at the start or after '/', and the earliest match wins:
    // "/work/myengine/engine/core/A.cpp" becomes "engine/core/A.cpp". Without a match the path
    // stays whole.
    size_t cut = std::string_view::npos;
    for (std::string_view top : {"engine/", "game/", "app/", "tests/", "bench/", "tools/"}) {
        for (size_t at = file.find(top); at != std::string_view::npos; at = file.find(top, at + 1)) {
            if (at != 0 && file[at - 1] != '/') continue;
            cut = std::min(cut, at);
            break;
        }
    }
    return cut == std::string_view::npos ? file : file.substr(cut);
}
} // namespace

bool CheckFailed(const char* file, int line, std::string_view condition, std::string_view message) {
    std::string text(SourcePath(file ? file : "?"));
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += message;
    text += " (failed: ";
    text += condition;
    text += ')';
    Log::Error(text);
    return false;
}

} // namespace engine
