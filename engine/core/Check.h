#pragma once
// Loud, safe checks for things that must hold but that content, saves or a
// caller's mistake can break. A failed check logs an error with the source file
// and line and a message that says what is wrong and what to do about it; the
// caller then goes on with something safe instead of crashing or silently
// doing nothing:
//
//   if (!DRILL_CHECK(index < tiers.size(), "tier " + std::to_string(index) + " is not authored; add it to the tier list"))
//       return kNoTier;
//
// The message is only built when the check fails. Checks stay in release
// builds: they guard against data, not against the compiler.
#include <string_view>

namespace engine {

// Logs "file:line: message (failed: condition)" as an error; returns false.
bool CheckFailed(const char* file, int line, std::string_view condition, std::string_view message);

} // namespace engine

#define DRILL_CHECK(condition, message) \
    (static_cast<bool>(condition) ? true : ::engine::CheckFailed(__FILE__, __LINE__, #condition, (message)))
