#include "game/Game.h"

namespace game {

const char* Version() { return "0.1"; }

} // namespace game
