#pragma once
// An authored configuration asset that services receive by its concrete type
// (ConfigsInstaller binds each one under its own class). ConfigsInstaller also
// accepts any other engine::Asset, so a config can be listed before it moves
// onto this base.
#include "engine/content/Asset.h"

namespace game {

class BaseInjectableConfig : public engine::Asset {};

} // namespace game
