/*
 * Keeps the progression document consistent while it is loaded and while gameplay changes it.
 * Loading fills the fields unchecked, then ValidateDataAfterLoad brings the indexes and the island
 * list into agreement, and the later methods build on that. A change to an island's record finds
 * it through Level, which answers null for an index outside the list. It then goes through
 * ChangeLevel, which saves only when the record reports a change, or through Count, which lets the
 * caller put off the save. The document-wide setters save by themselves on each call they accept.
 */
#include "game/save/ProgressionSaveModel.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

// Creates the one record that MALI 0 requires; without it the written file would also count as
// empty in LooksEmpty. The minutes are not touched, so a caller that has read a file before must
// call ResetToConstructed first to get -1 back.
void ProgressionSaveModel::InitDefaultData() {
    currentLevelIdx = 0;
    maxAvailableLevelIdx = 0;
    levelsProgressionData.clear();
    levelsProgressionData.emplace_back();
}

// MALI is settled first because both the list length and CLI are measured against it. With 5
// islands, a file holding MALI 9, two records and CLI 7 ends as MALI 4, five records (three of
// them fresh) and CLI 4.
void ProgressionSaveModel::ValidateDataAfterLoad() {
    // A hand-edited or half-migrated file could break the list/index invariant;
    // every island lookup relies on it, so repair instead of indexing out of range.
    if (maxAvailableLevelIdx < 0) {
        engine::Log::Warning(FilePath().string() + ": MALI: " + std::to_string(maxAvailableLevelIdx) +
                             " is below 0, set to 0");
        maxAvailableLevelIdx = 0;
    }
    // Padding allocates one record per island: an edited MALI of a million
    // must not cost gigabytes before the first frame.
    const int32_t lastIsland = islandCount > 0 ? islandCount - 1 : kIslandCeiling - 1;
    if (maxAvailableLevelIdx > lastIsland) {
        engine::Log::Warning(FilePath().string() + ": MALI: " + std::to_string(maxAvailableLevelIdx) +
                             " is beyond the last island (" + std::to_string(lastIsland) + "), set to " +
                             std::to_string(lastIsland));
        maxAvailableLevelIdx = lastIsland;
    }
    // MALI is at least 0 by now, so the cast cannot wrap to a huge count. The list is only ever
    // lengthened here: six records with MALI 3 stay six, and the surplus progress is kept for when
    // those islands open.
    const size_t needed = static_cast<size_t>(maxAvailableLevelIdx) + 1;
    if (levelsProgressionData.size() < needed) {
        engine::Log::Warning(FilePath().string() + ": LPSD: " + std::to_string(levelsProgressionData.size()) +
                             " island records for MALI " + std::to_string(maxAvailableLevelIdx) +
                             ", added fresh records for the missing islands");
        while (levelsProgressionData.size() < needed) levelsProgressionData.emplace_back();
    }
    if (currentLevelIdx < 0 || currentLevelIdx > maxAvailableLevelIdx) {
        // Goes to the nearer end of the range: -3 becomes 0, and 7 with MALI 4 becomes 4.
        int32_t clamped = currentLevelIdx < 0 ? 0 : maxAvailableLevelIdx;
        engine::Log::Warning(FilePath().string() + ": CLI: " + std::to_string(currentLevelIdx) +
                             " is outside 0.." + std::to_string(maxAvailableLevelIdx) + ", set to " +
                             std::to_string(clamped));
        currentLevelIdx = clamped;
    }
}

// Has to repeat the member initialisers in the header. The list is left with no record because
// ReadData appends, so the invariant is broken until InitDefaultData or a full load follows.
// islandCount stays, as it does not come from the file and the next validation needs it.
void ProgressionSaveModel::ResetToConstructed() {
    totalMinutesInGame = -1;
    currentLevelIdx = 0;
    maxAvailableLevelIdx = 0;
    levelsProgressionData.clear();
}

// Checks against the list's length and not against MALI, so a surplus record of an island that is
// not open yet can be reached too. Use the pointer before the list next grows or is cleared, since
// either may invalidate it.
LevelProgressionData* ProgressionSaveModel::Level(int32_t levelIdx) {
    if (levelIdx < 0 || static_cast<size_t>(levelIdx) >= levelsProgressionData.size()) return nullptr;
    return &levelsProgressionData[static_cast<size_t>(levelIdx)];
}

const LevelProgressionData* ProgressionSaveModel::Level(int32_t levelIdx) const {
    // Shares the range check with the other overload; casting const away is acceptable because
    // that overload only looks the record up.
    return const_cast<ProgressionSaveModel*>(this)->Level(levelIdx);
}

// Applies `change` to the island's record and saves when it reports a change.
template <class F> bool ProgressionSaveModel::ChangeLevel(int32_t levelIdx, F&& change) {
    // False covers two cases, an island not in the list and a change that altered nothing, and
    // neither saves. True means the change is in memory; it does not tell whether the write
    // succeeded.
    LevelProgressionData* level = Level(levelIdx);
    if (!level) return false;
    if (!change(*level)) return false;
    Save();
    return true;
}

// Sets no upper limit of its own, so the cap on islands is up to the caller. With three records
// and MALI 2, MALI becomes 3, four records are needed and one is added; with six records none is.
void ProgressionSaveModel::IncrementMaxAvailableLevelIdx() {
    ++maxAvailableLevelIdx;
    // A list longer than the open islands (MALI lowered at load) already holds
    // the next island's record.
    if (levelsProgressionData.size() < static_cast<size_t>(maxAvailableLevelIdx) + 1) levelsProgressionData.emplace_back();
    Save();
}

void ProgressionSaveModel::SetCurrentLevelIdx(int32_t levelIdx) {
    // An index that is not open is ignored without a save. The test uses MALI, so surplus records
    // cannot become the current island.
    if (levelIdx < 0 || levelIdx > maxAvailableLevelIdx) return;
    currentLevelIdx = levelIdx;
    Save();
}

void ProgressionSaveModel::SetTotalMinutesInGame(int32_t count) {
    totalMinutesInGame = count;
    Save();
}

void ProgressionSaveModel::UpdateLevelLayerIdx(int32_t levelIdx, int32_t layerIdx) {
    // The interface returns nothing here, so a caller cannot tell a missing island from an
    // unchanged layer.
    ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.UpdateLayerIdx(layerIdx); });
}

bool ProgressionSaveModel::UpdateLevelCarData(int32_t levelIdx, const CarProgressionData& newCarData) {
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.UpdateCarData(newCarData); });
}

bool ProgressionSaveModel::UpdateLevelBotData(int32_t levelIdx, const BotProgressionData& newBotData) {
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.UpdateBotData(newBotData); });
}

bool ProgressionSaveModel::SetProgressionRewardEarned(int32_t levelIdx, ELevelProgressionReward reward) {
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.SetProgressionRewardEarned(reward); });
}

namespace {
// Counting one coin or resource at a time; the batch caller saves at its end.
bool Count(LevelProgressionData* level, bool withSave, ProgressionSaveModel& doc, void (*step)(LevelProgressionData&)) {
    if (!level) return false;
    step(*level);
    // Without the save the count is in memory only, until some later save or FlushUnwritten writes
    // it. Fifty coins with `withSave` set on the last one cost one write instead of fifty.
    if (withSave) doc.Save();
    return true;
}
} // namespace

bool ProgressionSaveModel::IncrementUpgradesBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return Count(Level(levelIdx), withSave, *this,
                 [](LevelProgressionData& l) { l.upgradesBuildingProgressionData.IncrementBuyZoneSpendCoins(); });
}
bool ProgressionSaveModel::UnlockUpgradeBuilding(int32_t levelIdx) {
    // The record's own SetUnlocked result decides whether the file is written; the buy methods and
    // the other two buildings follow the same pattern.
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.upgradesBuildingProgressionData.SetUnlocked(); });
}
bool ProgressionSaveModel::SetUpgradeBuildingBought(int32_t levelIdx) {
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.upgradesBuildingProgressionData.SetBought(); });
}
bool ProgressionSaveModel::IncrementOfficeBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return Count(Level(levelIdx), withSave, *this,
                 [](LevelProgressionData& l) { l.officeBuildingProgressionData.IncrementBuyZoneSpendCoins(); });
}
bool ProgressionSaveModel::UnlockOfficeBuilding(int32_t levelIdx) {
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.officeBuildingProgressionData.SetUnlocked(); });
}
bool ProgressionSaveModel::SetOfficeBuildingBought(int32_t levelIdx) {
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.officeBuildingProgressionData.SetBought(); });
}
bool ProgressionSaveModel::IncrementMonumentBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return Count(Level(levelIdx), withSave, *this,
                 [](LevelProgressionData& l) { l.monumentBuildingProgressionData.IncrementBuyZoneSpendCoins(); });
}
bool ProgressionSaveModel::UnlockMonumentBuilding(int32_t levelIdx) {
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.monumentBuildingProgressionData.SetUnlocked(); });
}
bool ProgressionSaveModel::SetMonumentBuildingBought(int32_t levelIdx) {
    return ChangeLevel(levelIdx, [](LevelProgressionData& l) { return l.monumentBuildingProgressionData.SetBought(); });
}
bool ProgressionSaveModel::IncrementMonumentSpendResources(int32_t levelIdx, bool withSave) {
    // Resources have their own counter, apart from the monument's coins, and are saved under
    // ResourcesSpend.
    return Count(Level(levelIdx), withSave, *this,
                 [](LevelProgressionData& l) { l.monumentBuildingProgressionData.IncrementResourcesSpend(); });
}

bool ProgressionSaveModel::UnlockCarSkin(int32_t levelIdx, const std::string& skinName) {
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.AddCarSkin(skinName); });
}

bool ProgressionSaveModel::SetCarSkin(int32_t levelIdx, const std::string& skinName) {
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) { return l.SetCarSkin(skinName); });
}

bool ProgressionSaveModel::UnlockAndSetCarSkin(int32_t levelIdx, const std::string& skinName) {
    // Both steps share one ChangeLevel call, so the pair costs at most one save.
    return ChangeLevel(levelIdx, [&](LevelProgressionData& l) {
        l.AddCarSkin(skinName);
        return l.SetCarSkin(skinName);
    });
}

const std::vector<std::string>& ProgressionSaveModel::GetUnlockedCarSkins(int32_t levelIdx) const {
    // Returning a reference needs an object that outlives the call, so every unknown island shares
    // this one static list.
    static const std::vector<std::string> none;
    const LevelProgressionData* level = Level(levelIdx);
    return level ? level->unlockedCarSkins : none;
}

std::string ProgressionSaveModel::GetActiveCarSkinName(int32_t levelIdx) const {
    const LevelProgressionData* level = Level(levelIdx);
    // Returned by value, so it stays valid when the record changes. An unknown island gives the
    // same empty string as a record with no skin name.
    return level ? level->currentCarSkin : std::string();
}

} // namespace game
