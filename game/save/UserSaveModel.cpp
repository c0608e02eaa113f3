/*
 * Keeps the player's wallet and skins in memory, changes them on request and converts them to and
 * from the JSON keys CUR, US and ASN. The mutators update the fields first and then call Save, so
 * what SerializeInto writes already contains the change. ReadData fills the same fields from a
 * parsed file, and AddMissingCurrencies completes the wallet both for a fresh document and after a
 * load. Wallet entries with an unrecognised name bypass the typed wallet and travel through
 * laterCurrencies as text.
 */
#include "game/save/UserSaveModel.h"

#include <algorithm>

#include "game/save/SaveJson.h"

namespace game {

namespace {
constexpr ECurrencyType kAllCurrencies[] = {ECurrencyType::Coin, ECurrencyType::Gem};

// Accepts a currency's name or its number written as decimal text. `out` is assigned only on a
// match, so read it only after a true result.
bool ParseCurrencyName(const std::string& name, ECurrencyType& out) {
    for (ECurrencyType t : kAllCurrencies) {
        if (name == CurrencyTypeName(t) || name == std::to_string(static_cast<int32_t>(t))) {
            out = t;
            return true;
        }
    }
    return false;
}
} // namespace

void UserSaveModel::AddMissingCurrencies() {
    // Currencies already present keep their balance, even a balance of 0. A wallet holding only
    // coins gains a gem entry of 20.
    for (ECurrencyType t : kAllCurrencies) currencies.TryAdd(t, CurrencyData(t, StartingAmount(t)));
}

void UserSaveModel::InitDefaultData() { AddMissingCurrencies(); }

void UserSaveModel::ValidateDataAfterLoad() { AddMissingCurrencies(); }

void UserSaveModel::ResetToConstructed() {
    // Leaves the wallet without any entries, not with the starting amounts; AddMissingCurrencies
    // supplies those later. ReadData appends skins and merges into existing currencies, so reading
    // over uncleared fields would mix two documents.
    currencies = {};
    unlockedSkins.clear();
    activeSkinName.clear();
    laterCurrencies.clear();
}

int32_t UserSaveModel::GetCurrencyAmount(ECurrencyType type) const {
    // A missing entry reads as 0, so callers cannot tell it from an empty balance.
    const CurrencyData* c = currencies.Find(type);
    return c ? c->Amount() : 0;
}

// The result says only that `amount` was not 0. Spending is clamped rather than refused: a balance
// of 5 with amount -8 becomes 0 and still returns true, so a caller that needs the full price
// compares it with GetCurrencyAmount first.
bool UserSaveModel::AddCurrency(ECurrencyType type, int32_t amount, bool withSave) {
    if (amount == 0) return false;
    CurrencyData* c = currencies.Find(type);
    if (!c) {
        // The new entry starts at 0, not at the starting amount: adding 5 gems here gives 5, not
        // 25. The second Find fetches the stored entry, since `c` is still null.
        currencies.Set(type, CurrencyData(type, 0));
        c = currencies.Find(type);
    }
    c->AddCurrency(amount);
    // Without withSave the new balance lives only in memory until some later save, which lets a
    // caller group several changes into one write.
    if (withSave) Save();
    return true;
}

bool UserSaveModel::IsSkinUnlocked(const std::string& skinName) const {
    return std::any_of(unlockedSkins.begin(), unlockedSkins.end(),
                       [&](const SkinUnlockData& s) { return s.Name() == skinName; });
}

void UserSaveModel::AddUnlockedSkin(const SkinUnlockData& data) {
    // Keeps names unique and the list in order of first unlock; a repeated unlock does not trigger
    // a save.
    if (IsSkinUnlocked(data.Name())) return;
    unlockedSkins.push_back(data);
    Save();
}

bool UserSaveModel::SetActiveSkin(const std::string& skinName) {
    // An empty name skips the ownership check because it means no active skin. A name that is not
    // unlocked leaves the current choice alone and saves nothing.
    if (!skinName.empty() && !IsSkinUnlocked(skinName)) return false;
    activeSkinName = skinName;
    Save();
    return true;
}

bool UserSaveModel::UnlockAndSetSkin(const SkinUnlockData& data) {
    // The unlock has to come first, as SetActiveSkin refuses names that are not in the list. A new
    // skin therefore saves twice, an owned one once.
    AddUnlockedSkin(data);
    return SetActiveSkin(data.Name());
}

void UserSaveModel::SerializeInto(std::string& out) const {
    out.clear();
    // Only an estimate to spare reallocations: 10 skins reserve 96 + 480 = 576 bytes, and longer
    // text still grows the string.
    out.reserve(96 + unlockedSkins.size() * 48);
    SaveJsonWriter w(out);
    w.BeginObject();
    w.Key("CUR");
    w.BeginObject();
    for (auto& [type, data] : currencies) {
        w.Key(CurrencyTypeName(type));
        w.BeginObject();
        w.Key("CT");
        w.Int(static_cast<int32_t>(data.currencyType));
        w.Key("A");
        w.Int(data.amount);
        w.EndObject();
    }
    // These go inside the same CUR object as the known currencies. The text is already complete
    // JSON, so it is written raw; writing it as a string would quote it and change its type on the
    // next read.
    for (auto& [name, json] : laterCurrencies) {
        w.Key(name);
        w.Raw(json);
    }
    w.EndObject();
    w.Key("US");
    w.BeginArray();
    for (auto& skin : unlockedSkins) {
        w.BeginObject();
        w.Key("N");
        w.String(skin.name);
        w.Key("Name");
        w.String(skin.name);
        w.EndObject();
    }
    w.EndArray();
    w.Key("ASN");
    w.String(activeSkinName);
    w.EndObject();
}

bool UserSaveModel::LooksEmpty(const SaveJsonReader& r) const {
    // Every written wallet has a coin entry; a file without one holds no
    // progress worth more than a previous copy.
    const auto& root = r.Root();
    auto cur = root.find("CUR");
    if (cur == root.end() || !cur->is_object()) return true;
    ECurrencyType type;
    // The key alone decides: a coin entry with amount 0 counts as progress, while a wallet with
    // only gems does not. Skins are not consulted.
    for (auto it = cur->begin(); it != cur->end(); ++it)
        if (ParseCurrencyName(it.key(), type) && type == ECurrencyType::Coin) return false;
    return true;
}

void UserSaveModel::ReadData(SaveJsonReader& r) {
    const auto& root = r.Root();
    r.Field(root, "CUR", [&](const SaveJsonReader::Json& cur) {
        r.Members(cur, [&](const std::string& key, const SaveJsonReader::Json& value) {
            ECurrencyType type;
            if (!ParseCurrencyName(key, type)) {
                // A newer version's currency: the rest of the wallet still counts,
                // and the entry goes back into the file as it came.
                r.Repair("unknown currency, kept as it is and not used");
                // Indent -1 gives compact text on one line, and the replace handler substitutes
                // invalid UTF-8 where the default handler would throw.
                std::string json = value.dump(-1, ' ', false, SaveJsonReader::Json::error_handler_t::replace);
                // A name that occurs again overwrites its earlier text, so SerializeInto writes
                // each of these keys once.
                auto same = std::find_if(laterCurrencies.begin(), laterCurrencies.end(),
                                         [&](const auto& entry) { return entry.first == key; });
                if (same != laterCurrencies.end()) same->second = std::move(json);
                else laterCurrencies.emplace_back(key, std::move(json));
                return;
            }
            r.RequireObject(value);
            // Name and number keys can both lead to the same currency. Starting from the stored
            // entry means that a second one without "A" keeps the amount read before.
            CurrencyData* existing = currencies.Find(type);
            CurrencyData data = existing ? *existing : CurrencyData(type, 0);
            // The key decides the type; "CT" below is only compared with it and never stored.
            data.currencyType = type;
            r.Field(value, "CT", [&](auto& v) {
                const int32_t ct = r.Int(v);
                if (ct != static_cast<int32_t>(type))
                    r.Repair(std::to_string(ct) + " does not match the entry's name, set to " +
                             std::to_string(static_cast<int32_t>(type)));
            });
            // If "A" is absent, a new entry stays at 0. ValidateDataAfterLoad does not raise it to
            // the starting amount, because the currency is then present.
            r.Field(value, "A", [&](auto& v) {
                const int32_t amount = r.Int(v);
                if (amount < 0) r.Repair(std::to_string(amount) + " is below 0, set to 0");
                data.amount = std::max(0, amount);
            });
            currencies.Set(type, data);
        });
    });
    r.Field(root, "US", [&](const SaveJsonReader::Json& list) {
        r.Elements(list, [&](const SaveJsonReader::Json& item) {
            r.RequireObject(item);
            SkinUnlockData skin;
            // Records that "N" was read, not that it holds text, so an empty "N" still wins over
            // "Name".
            bool hasN = false;
            r.Field(item, "N", [&](auto& v) {
                skin.name = r.String(v);
                hasN = true;
            });
            if (!hasN) r.Field(item, "Name", [&](auto& v) { skin.name = r.String(v); });
            // Added directly because AddUnlockedSkin would call Save in the middle of the load.
            unlockedSkins.push_back(std::move(skin));
        });
    });
    r.Field(root, "ASN", [&](auto& v) { activeSkinName = r.String(v); });
}

} // namespace game
