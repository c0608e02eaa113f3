/*
 * Gives the content tests a set of components and an asset whose members span the kinds of field
 * that can be authored: numbers, text, colours, enums, lists, maps, node and component pointers,
 * and asset references. Each type lists its fields by name in DescribeFields, and the visitor
 * passed in does the reading. Register ties the types to the names used as "type" in the JSON, so
 * it must run before such text is loaded.
 */
#pragma once
// Small component and asset types the content tests author against.
#include <map>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/scene/Component.h"

namespace content_test {

// The values have a gap, so a name's position in the list cannot stand in for its value.
enum class EMood : int32_t { Calm = 0, Angry = 5 };

struct Tier {
    int32_t price = 0;
    float value = 0;
    void DescribeFields(engine::FieldVisitor& f) {
        f("price", price);
        f("value", value);
    }
};

struct Palette : engine::Asset {
    engine::Color main{1, 1, 1, 1};
    std::vector<Tier> tiers;
    std::map<std::string, int32_t> counts;
    EMood mood = EMood::Calm;
    // A palette may refer to another palette, which lets a test build a cycle of references.
    engine::AssetRef<Palette> fallback;
    void DescribeFields(engine::FieldVisitor& f) override {
        f("main", main);
        f("tiers", tiers);
        f("counts", counts);
        f("mood", mood);
        f("fallback", fallback);
    }
};

struct Wheel : engine::Component {
    float radius = 0.5f;
    void DescribeFields(engine::FieldVisitor& f) override { f("radius", radius, 0.01f, 10.0f); }
};

struct Car : engine::Component {
    float speed = 1;
    int32_t seats = 2;
    std::string label;
    // These raw pointers do not own their targets: the nodes belong to the tree, and the wheel
    // belongs to its node.
    engine::Node* body = nullptr;
    Wheel* frontWheel = nullptr;
    engine::AssetRef<Palette> palette;
    engine::AssetRef<engine::Prefab> spare;
    // What Awake saw: references must be resolved and children present by then.
    bool awakeSawWheel = false;
    void DescribeFields(engine::FieldVisitor& f) override {
        f("speed", speed);
        f("seats", seats, 1, 9);
        f("label", label);
        f("body", body);
        f("frontWheel", frontWheel);
        f("palette", palette);
        f("spare", spare);
    }
    void Awake() override { awakeSawWheel = frontWheel != nullptr && frontWheel->radius > 0; }
};

// Cannot tow without its bar and its wheel: both required.
struct Trailer : engine::Component {
    engine::Node* towBar = nullptr;
    Wheel* wheel = nullptr;
    float load = 0;
    void DescribeFields(engine::FieldVisitor& f) override {
        // The key strings here are the names authored in JSON, so renaming one breaks the text
        // that uses it.
        f.Required("towBar", towBar);
        f.Required("wheel", wheel);
        f("load", load);
    }
};

inline void Register(engine::ComponentRegistry& r) {
    engine::RegisterContentTypes(r);
    r.Register<Wheel>("Wheel");
    r.Register<Car>("Car");
    r.Register<Trailer>("Trailer");
    r.RegisterAsset<Palette>("Palette");
}

} // namespace content_test

// The two arrays run in parallel: "Angry" is at index 1 and so stands for 5, not 1. Add to both
// together, in the same order.
template <> struct engine::EnumInfo<content_test::EMood> {
    static constexpr const char* names[] = {"Calm", "Angry"};
    static constexpr int32_t values[] = {0, 5};
};
