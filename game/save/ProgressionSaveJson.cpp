// The progression document's JSON: keys and order of the save format.
#include <algorithm>
#include <string>

#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveJson.h"

namespace game {

namespace {

using Json = SaveJsonReader::Json;

// Writes keys only and leaves opening and closing the object to the caller, so that the monument
// can put its own ResourcesSpend key into the same object as these three.
void WriteBuildingKeys(SaveJsonWriter& w, const BuildingProgressionData& b) {
    w.Key("BuyZone_CoinsSpend");
    w.Int(b.buyZoneCoinsSpend);
    w.Key("IsUnlocked");
    w.Bool(b.isUnlocked);
    w.Key("IsBought");
    w.Bool(b.isBought);
}

void WriteLevel(SaveJsonWriter& w, const LevelProgressionData& l) {
    w.BeginObject();
    w.Key("Layer_Index");
    w.Int(l.layerIdx);
    w.Key("UpgradesBuilding");
    w.BeginObject();
    WriteBuildingKeys(w, l.upgradesBuildingProgressionData);
    w.EndObject();
    w.Key("OfficeBuilding");
    w.BeginObject();
    WriteBuildingKeys(w, l.officeBuildingProgressionData);
    w.EndObject();
    w.Key("MonumentBuilding");
    w.BeginObject();
    w.Key("ResourcesSpend");
    w.Int(l.monumentBuildingProgressionData.resourcesSpend);
    WriteBuildingKeys(w, l.monumentBuildingProgressionData);
    w.EndObject();
    w.Key("CarProgressionData");
    w.BeginObject();
    w.Key("ST");
    w.Int(l.carProgressionData.SpeedTier);
    w.Key("PT");
    w.Int(l.carProgressionData.PowerTier);
    w.Key("CT");
    w.Int(l.carProgressionData.CapacityTier);
    w.Key("CPUT");
    w.Int(l.carProgressionData.CostsPerUnitTier);
    w.EndObject();
    w.Key("BotsProgressionData");
    w.BeginArray();
    for (auto& bot : l.botsProgressionData) {
        w.BeginObject();
        w.Key("N");
        w.String(bot.Name);
        w.Key("T");
        w.Int(bot.Tier);
        w.EndObject();
    }
    w.EndArray();
    w.Key("ProgressionRewards");
    w.BeginObject();
    // Rewards are stored under their names, which ParseRewardName matches again on load; changing
    // a name would turn rewards already in players' files into unknown ones.
    for (auto& [reward, earned] : l.progressionRewards) {
        w.Key(LevelProgressionRewardName(reward));
        w.Bool(earned);
    }
    // Entries that ReadLevel could not match go back here as the raw JSON text it kept, inside the
    // same object as the known rewards, so a load followed by a save does not drop them.
    for (auto& [name, json] : l.laterRewards) {
        w.Key(name);
        w.Raw(json);
    }
    w.EndObject();
    w.Key("UnlockedCarSkins");
    w.BeginArray();
    for (auto& skin : l.unlockedCarSkins) w.String(skin);
    w.EndArray();
    w.Key("CurrentCarSkin");
    w.String(l.currentCarSkin);
    w.EndObject();
}

void ReadBuilding(SaveJsonReader& r, const Json& o, BuildingProgressionData& b) {
    r.RequireObject(o);
    r.Field(o, "BuyZone_CoinsSpend", [&](auto& v) { b.buyZoneCoinsSpend = r.Int(v); });
    r.Field(o, "IsUnlocked", [&](auto& v) { b.isUnlocked = r.Bool(v); });
    r.Field(o, "IsBought", [&](auto& v) { b.isBought = r.Bool(v); });
}

// Accepts a reward's name or its number written as plain decimal text: the key "1" gives the
// reward whose enum value is 1, while "01" matches nothing. The loop needs the enum values to run
// from 0 to kLevelProgressionRewardCount - 1 without gaps. On false, `out` is left unset.
bool ParseRewardName(const std::string& name, ELevelProgressionReward& out) {
    for (int32_t i = 0; i < kLevelProgressionRewardCount; ++i) {
        auto reward = static_cast<ELevelProgressionReward>(i);
        if (name == LevelProgressionRewardName(reward) || name == std::to_string(i)) {
            out = reward;
            return true;
        }
    }
    return false;
}

// Expects a freshly constructed record: bots and skins are appended to whatever `l` already holds,
// so reading twice into one record would double them.
void ReadLevel(SaveJsonReader& r, const Json& o, LevelProgressionData& l) {
    r.RequireObject(o);
    r.Field(o, "Layer_Index", [&](auto& v) { l.layerIdx = r.Int(v); });
    r.Field(o, "UpgradesBuilding", [&](auto& v) { ReadBuilding(r, v, l.upgradesBuildingProgressionData); });
    r.Field(o, "OfficeBuilding", [&](auto& v) { ReadBuilding(r, v, l.officeBuildingProgressionData); });
    r.Field(o, "MonumentBuilding", [&](auto& v) {
        // The monument's object is read in two passes: ReadBuilding checks that it is an object
        // and takes the three shared keys, then the extra counter is taken from that same object.
        ReadBuilding(r, v, l.monumentBuildingProgressionData);
        r.Field(v, "ResourcesSpend", [&](auto& n) { l.monumentBuildingProgressionData.resourcesSpend = r.Int(n); });
    });
    r.Field(o, "CarProgressionData", [&](const Json& car) {
        r.RequireObject(car);
        r.Field(car, "ST", [&](auto& v) { l.carProgressionData.SpeedTier = r.Int(v); });
        r.Field(car, "PT", [&](auto& v) { l.carProgressionData.PowerTier = r.Int(v); });
        r.Field(car, "CT", [&](auto& v) { l.carProgressionData.CapacityTier = r.Int(v); });
        r.Field(car, "CPUT", [&](auto& v) { l.carProgressionData.CostsPerUnitTier = r.Int(v); });
    });
    r.Field(o, "BotsProgressionData", [&](const Json& list) {
        r.Elements(list, [&](const Json& item) {
            r.RequireObject(item);
            // Declared inside the element callback so that one bot's name or tier cannot carry
            // over to the next. Entries are added in file order, and two with the same name are
            // both kept.
            BotProgressionData bot;
            r.Field(item, "N", [&](auto& v) { bot.Name = r.String(v); });
            r.Field(item, "T", [&](auto& v) { bot.Tier = r.Int(v); });
            l.botsProgressionData.push_back(std::move(bot));
        });
    });
    r.Field(o, "ProgressionRewards", [&](const Json& rewards) {
        r.Members(rewards, [&](const std::string& key, const Json& value) {
            ELevelProgressionReward reward;
            if (!ParseRewardName(key, reward)) {
                // A newer version's reward: the island's other progress still
                // counts, and the entry goes back into the file as it came.
                r.Repair("unknown reward, kept as it is and not used");
                // An indent of -1 gives compact text on a single line, and the replace handler
                // substitutes invalid UTF-8 where the default handler would throw and end the
                // load.
                std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
                // Keeps one entry per key: a repeated key replaces the stored text, since a second
                // entry would write the same key twice into one JSON object.
                auto same = std::find_if(l.laterRewards.begin(), l.laterRewards.end(),
                                         [&](const auto& entry) { return entry.first == key; });
                if (same != l.laterRewards.end()) same->second = std::move(json);
                else l.laterRewards.emplace_back(key, std::move(json));
                return;
            }
            l.progressionRewards.Set(reward, r.Bool(value));
        });
    });
    r.Field(o, "UnlockedCarSkins", [&](const Json& list) {
        r.Elements(list, [&](const Json& item) { l.unlockedCarSkins.push_back(r.String(item)); });
    });
    r.Field(o, "CurrentCarSkin", [&](auto& v) { l.currentCarSkin = r.String(v); });
}

} // namespace

// The text depends only on the saved fields, which matters because SaveDataModel compares it with
// the last written text to find unsaved changes. The reserve is an estimate that spares
// reallocations: three islands give 64 + 3 * 480 = 1504 bytes, and a longer document still grows
// normally.
void ProgressionSaveModel::SerializeInto(std::string& out) const {
    out.clear();
    out.reserve(64 + levelsProgressionData.size() * 480);
    SaveJsonWriter w(out);
    w.BeginObject();
    w.Key("TMIG");
    w.Int(totalMinutesInGame);
    w.Key("CLI");
    w.Int(currentLevelIdx);
    w.Key("MALI");
    w.Int(maxAvailableLevelIdx);
    w.Key("LPSD");
    w.BeginArray();
    // A record carries no island number; its position in this array is the island index, so
    // records must never be reordered or skipped.
    for (auto& level : levelsProgressionData) WriteLevel(w, level);
    w.EndArray();
    w.EndObject();
}

// Looks at the parsed document and not at the loaded fields, because ValidateDataAfterLoad pads
// the list and would hide the difference. A file with TMIG 30 and MALI 2 but no LPSD array counts
// as empty, while a single array element of whatever content makes it non-empty.
bool ProgressionSaveModel::LooksEmpty(const SaveJsonReader& r) const {
    // Every written document has at least the first island's record.
    const Json& root = r.Root();
    auto list = root.find("LPSD");
    return list == root.end() || !list->is_array() || list->empty();
}

// Takes the values as they stand, without comparing them with each other; ValidateDataAfterLoad
// has to run afterwards to make the indexes and the list agree. Island records are appended, so
// the list must be empty on entry, which is why a second read needs ResetToConstructed first.
void ProgressionSaveModel::ReadData(SaveJsonReader& r) {
    const Json& root = r.Root();
    r.Field(root, "TMIG", [&](auto& v) { totalMinutesInGame = r.Int(v); });
    r.Field(root, "CLI", [&](auto& v) { currentLevelIdx = r.Int(v); });
    r.Field(root, "MALI", [&](auto& v) { maxAvailableLevelIdx = r.Int(v); });
    r.Field(root, "LPSD", [&](const Json& list) {
        r.Elements(list, [&](const Json& item) {
            LevelProgressionData level;
            ReadLevel(r, item, level);
            levelsProgressionData.push_back(std::move(level));
        });
    });
}

} // namespace game
