#pragma once
// A skin of the player figure or of the drill car, as authored in SkinConfig and
// referenced by name from the save documents. Lookups that miss hand out a fresh
// empty skin of the requested kind, so callers always get a record.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "game/common/ECurrencyType.h"

namespace game {

enum class ESkinFor : int32_t { Player = 0, Car = 1 };
// Model: the figure shows the child model named like the skin. Color: the car
// body's material is recoloured.
enum class ESkinType : int32_t { Model = 0, Color = 1 };

// One colour property of the car body's material.
struct SkinColorData {
    std::string name;   // material property, e.g. "_BaseColor"
    uint32_t color = 0xffffffffu; // RGBA, 8 bits each, red in the lowest byte

    SkinColorData() = default;
    SkinColorData(std::string propertyName, uint32_t rgba) : name(std::move(propertyName)), color(rgba) {}

    const std::string& Name() const { return name; }
    uint32_t Color() const { return color; }
    engine::Color ToColor() const {
        return {(color & 0xffu) / 255.0f, ((color >> 8) & 0xffu) / 255.0f, ((color >> 16) & 0xffu) / 255.0f,
                ((color >> 24) & 0xffu) / 255.0f};
    }
    static uint32_t Pack(const engine::Color& c) {
        auto byte = [](float v) { return static_cast<uint32_t>(engine::math::Clamp01(v) * 255.0f + 0.5f); };
        return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
    }

    // Authored as "#RRGGBB" / "#RRGGBBAA" / [r, g, b, a] like every colour.
    void DescribeFields(engine::FieldVisitor& f) {
        f("name", name);
        engine::Color c = ToColor();
        f("color", c);
        color = Pack(c);
    }
};

struct SkinData {
    ESkinFor object = ESkinFor::Player;
    ESkinType type = ESkinType::Model;
    std::string name;        // identity, compared exactly
    std::string sprite;      // icon asset key for the shop button
    int32_t price = 0;
    ECurrencyType priceCurrency = ECurrencyType::Coin;
    std::string refMaterial; // material asset key; when set, copied whole and `colors` is ignored
    std::vector<SkinColorData> colors;

    SkinData() = default;
    SkinData(ESkinFor skinForObject, ESkinType skinType) : object(skinForObject), type(skinType) {}
    SkinData(ESkinFor skinForObject, ESkinType skinType, std::string skinName, int32_t skinPrice,
             ECurrencyType currency, std::string spriteKey, std::vector<SkinColorData> skinColors)
        : object(skinForObject), type(skinType), name(std::move(skinName)), sprite(std::move(spriteKey)),
          price(skinPrice), priceCurrency(currency), colors(std::move(skinColors)) {}

    ESkinFor ForObjectType() const { return object; }
    ESkinType Type() const { return type; }
    const std::string& Name() const { return name; }
    const std::string& Sprite() const { return sprite; }
    int32_t Price() const { return price; }
    ECurrencyType PriceCurrency() const { return priceCurrency; }
    const std::string& RefMaterial() const { return refMaterial; }
    bool HasRefMaterial() const { return !refMaterial.empty(); }
    const std::vector<SkinColorData>& Colors() const { return colors; }

    void DescribeFields(engine::FieldVisitor& f) {
        f("object", object);
        f("type", type);
        f("name", name);
        f("sprite", sprite);
        f("price", price);
        f("priceCurrency", priceCurrency);
        f("refMaterial", refMaterial);
        f("colors", colors);
    }
};

} // namespace game

template <> struct engine::EnumInfo<game::ESkinFor> {
    static constexpr const char* names[] = {"Player", "Car"};
    static constexpr int32_t values[] = {0, 1};
};
template <> struct engine::EnumInfo<game::ESkinType> {
    static constexpr const char* names[] = {"Model", "Color"};
    static constexpr int32_t values[] = {0, 1};
};
