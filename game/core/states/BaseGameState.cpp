/*
 * Common ground of the game states: injected dependencies, the transition list, and helpers for
 * windows and the level controller. A dependency that is not bound stays null, and each helper
 * deals with that in its own way: the window helpers do nothing, while LevelController logs and
 * returns null. Inject has to run before a state is entered, or the state behaves as if nothing
 * were bound.
 */
#include "game/core/states/BaseGameState.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/core/GameDataModel.h"
#include "game/core/loading/ILevelLoader.h"
#include "game/core/loading/LevelLoadingManager.h"
#include "game/core/loading/LevelModuleSettingsConfig.h"
#include "game/core/states/IGameStateMachine.h"
#include "game/common/IUIManager.h"

namespace game {

// Only the transitions are authored data; the injected pointers are left out.
void BaseGameState::DescribeFields(engine::FieldVisitor& f) { f("transitions", transitions); }

void BaseGameState::Inject(engine::Resolver& r) {
    levelLoader = r.TryResolve<ILevelLoader>();
    levelModuleSettingsConfig = r.TryResolve<LevelModuleSettingsConfig>();
    signalBus = r.TryResolve<engine::SignalBus>();
    uiManager = r.TryResolve<IUIManager>();
    gameDataModel = r.TryResolve<GameDataModel>();
    gameStateMachine = r.TryResolve<IGameStateMachine>();
    levelLoadingManager = r.TryResolve<LevelLoadingManager>();
    world = r.TryResolve<engine::World>();
}

// Appends, so an earlier transition on the same trigger keeps precedence.
void BaseGameState::AddTransition(EGameStatesTrigger trigger, BaseGameState* target) {
    GameStateTransition t;
    t.trigger = trigger;
    t.state.asset = target;
    // The key is filled in beside the pointer so that both name the same state; a null target
    // leaves the key at its default.
    if (target) t.state.key = target->Key();
    transitions.push_back(std::move(t));
}

void BaseGameState::ShowWindow(EWindowType type) {
    // The check keeps a window that is already up from being shown again with null data.
    if (uiManager && !uiManager->IsShow(type)) uiManager->Show(type, nullptr);
}

void BaseGameState::HideWindow(EWindowType type) {
    if (uiManager && uiManager->IsShow(type)) uiManager->Hide(type);
}

ILevelController* BaseGameState::LevelController() const {
    // Asked for on each call and not kept, because the controller registers at run time and may
    // not be there yet.
    ILevelController* level = gameDataModel ? gameDataModel->CurrentLevelController() : nullptr;
    if (!level) engine::Log::Error("Game state '" + Key() + "' needs the level controller, but none is registered", this);
    return level;
}

// Builds the exception but leaves the throw to the caller.
std::runtime_error BaseGameState::MissingDependency(const char* what) const {
    return std::runtime_error("Game state '" + Key() + "' has no " + what + " bound in the container");
}

} // namespace game
