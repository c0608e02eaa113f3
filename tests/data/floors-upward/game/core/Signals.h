#pragma once
#include "game/save/Decorator.h"
