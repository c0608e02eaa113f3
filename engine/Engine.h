#pragma once
// Facts about this build that the game may ask for.
namespace engine {

const char* ProductName();
// Development builds (the debug preset) carry the debug panel and debug options.
bool IsDevelopmentBuild();

} // namespace engine
