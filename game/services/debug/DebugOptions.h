#pragma once
// The development buttons of the debug options panel: currencies, car upgrade
// tiers, the current platform layer and the car skin. Bound only in
// development builds (DebugInstaller); release builds never create it.
//
// Every option acts on what is live right now: the current island of the
// progression save and, for the layer options, the level the game data model
// holds. Without a level those options do nothing.
#include <cstddef>
#include <cstdint>

#include "engine/di/IInitializable.h"
#include "game/save/ProgressionRecords.h"

namespace engine {
class DebugPanel;
class Resolver;
}

namespace game {

class GameConfig;
class GameDataModel;
class IProgressionSaveModel;
class IUserSaveModel;
class PlatformsController;

class DebugOptions : public engine::IInitializable {
public:
    static constexpr const char* kCurrencies = "Currencies";
    static constexpr const char* kUpgrades = "Upgrades";
    static constexpr const char* kLevel = "Level";
    static constexpr const char* kSkins = "Skins";
    // The car skin the unlock test switches to; "" is the default skin.
    static constexpr const char* kTestCarSkin = "1";

    DebugOptions() = default;
    // Takes its options off the panel: the panel may outlive it.
    ~DebugOptions() override;
    DebugOptions(const DebugOptions&) = delete;
    DebugOptions& operator=(const DebugOptions&) = delete;

    void Inject(engine::Resolver& r);
    // The first call puts the options on the panel; later calls do nothing.
    void Initialize() override;
    bool IsInitialized() const { return _initialized; }

    // "Currencies" (all saved at once)
    void Add100Coins();
    void Add1000Coins();
    void Set0Coins();
    void Add100Gems();
    void Set0Gems();

    // "Upgrades": on the current island, up to the number of tier entries configured.
    void IncreaseCarPower();
    void IncreaseCarSpeed();
    void IncreaseCarCapacity();
    void IncreaseCarMoney();
    void ResetCarUpgrades();

    // "Level": only while a level with platforms is loaded.
    void DestructCurrentLayer();
    void DestructRandomPlatformOnLayer();

    // "Skins": the car skin of the current island.
    void TestSkinUnlock();
    void ResetSkin();

private:
    // Raises one tier of the current island's car unless it already reached `tierCount`.
    void IncreaseCarTier(int32_t CarProgressionData::*tier, size_t tierCount);
    PlatformsController* LoadedPlatforms() const;

    IUserSaveModel* _userSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    GameDataModel* _gameDataModel = nullptr;
    engine::DebugPanel* _panel = nullptr;
    bool _initialized = false;
};

} // namespace game
