/*
 * Answers with the product's name and with a development flag that a macro fixes at compile time.
 */
#include "engine/Engine.h"

namespace engine {

const char* ProductName() { return "Drill Isles"; }

bool IsDevelopmentBuild() {
#ifdef DRILL_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

} // namespace engine
