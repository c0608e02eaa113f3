#pragma once
// Declared by LevelModuleInstaller for authored states and tools; nothing in the
// game fires or handles them.

namespace game {

struct StartLevelSignal {};
struct RestartLevelSignal {};
struct ReviveLevelSignal {};
struct LoseLevelSignal {};
struct WinLevelSignal {};

} // namespace game
