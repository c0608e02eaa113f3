// A save file reaching up into core: the floors check must name it.
#include "game/core/Signals.h"
#include "game/common/ECurrencyType.h"
