#pragma once
// The car skins sold on one island, in shop order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "game/economy/SkinData.h"

namespace game {

struct CarSkinPerLeveConfig {
    int32_t levelId = 0; // island index, as in the progression save
    std::vector<SkinData> skins;

    int32_t Id() const { return levelId; }
    const std::vector<SkinData>& Skins() const { return skins; }

    // First skin of that name; a fresh empty car colour skin on a miss.
    SkinData GetSkinByName(const std::string& name) const {
        for (auto& s : skins)
            if (s.name == name) return s;
        return SkinData(ESkinFor::Car, ESkinType::Color);
    }

    void DescribeFields(engine::FieldVisitor& f) {
        f("levelId", levelId);
        f("skins", skins);
    }
};

} // namespace game
