#pragma once
// Inventory of the worker bots and the pot: the stack without signals.
#include "game/world/inventory/AInventory.h"

namespace game {

class BotInventory : public AInventory {};

} // namespace game
