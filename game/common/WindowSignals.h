#pragma once
// Signals the windows fire when the player is done with them. They belong to
// the window-manager contract: the windows stand above the buildings and the
// level controller that listen.
namespace game {

// The first-sale reward window was claimed (either button).
struct FirstExchangeRewardClaimSignal {};
struct UpgradesClosedWindowSignal {};
struct OfficeClosedWindowSignal {};

} // namespace game
