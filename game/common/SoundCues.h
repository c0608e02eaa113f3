#pragma once
// Names of the game's sound cues, for engine::AudioSystem::PlayCue. The sounds
// themselves are built by game::GameSounds; a world without audio ignores them.

namespace game {

namespace sound_cue {
inline constexpr const char* kTick = "tick";                 // an item lands in a trunk
inline constexpr const char* kChink = "chink";               // a coin paid to the player
inline constexpr const char* kPay = "pay";                   // a coin paid away (buy zones)
inline constexpr const char* kComplete = "complete";         // a buy zone or a monument done
inline constexpr const char* kWindowOpen = "window-open";
inline constexpr const char* kWindowClose = "window-close";
inline constexpr const char* kHorn = "ship-horn";
inline constexpr const char* kAmbient = "ambient";
} // namespace sound_cue

} // namespace game
