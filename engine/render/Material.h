#pragma once
// A render material: authored in content ("type": "Material"), shared by every
// renderer that names it. Changing a shared material changes all of them (car
// body skins rely on that); per-renderer looks go through property overrides.
//
//   { "type": "Material", "shader": "Lit", "baseColor": "#6CC24A", "transparent": false }
#include <cstdint>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine {

// Which properties a material has: Lit reads "_BaseColor" and "_EmissionColor";
// a transparent material also "_Alpha"; Fill also "_FILL" (the part above the
// fill level is drawn greyed out); Unlit ignores the light.
enum class EShader : int32_t { Lit = 0, Unlit = 1, Fill = 2, Water = 3 };
template <> struct EnumInfo<EShader> {
    static constexpr const char* names[] = {"Lit", "Unlit", "Fill", "Water"};
    static constexpr int32_t values[] = {0, 1, 2, 3};
};

class Material : public Asset {
public:
    EShader shader = EShader::Lit;
    Color baseColor = Color::White();
    float alpha = 1.0f;
    float fill = 1.0f;
    Color emission = Color::Black();
    bool transparent = false;
    // Strength of the bevel highlight on box edges, in world units (0: none).
    float bevel = 0.06f;

    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    void DescribeFields(FieldVisitor& f) override;

    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const;
    // Colour properties: "_BaseColor", "_EmissionColor". An unknown name reads white.
    Color GetColor(int id) const;
    void SetColor(int id, const Color& c);
    // Float properties: "_Alpha", "_FILL". An unknown name reads 0.
    float GetFloat(int id) const;
    void SetFloat(int id, float v);
    // Copies every property (not the key) from another material.
    void CopyPropertiesFrom(const Material& other);

    // A material instance remembers what it was copied from, for tools and tests.
    const Material* Source() const { return _source; }
    void SetSource(const Material* source) { _source = source; }

    // A number that changes whenever a property the renderer draws with changed
    // since it was last asked, however it was written (a setter, a field set
    // straight, the content loader): the render system keeps what it collected
    // of a renderer while the versions of its materials stay. Bit for bit, so
    // even 0 turned -0 counts.
    uint32_t Version() const {
        const Drawn now = Snapshot();
        if (!(now == _drawn)) {
            _drawn = now;
            ++_version;
        }
        return _version;
    }

private:
    struct Drawn {
        uint32_t bits[13] = {};
        bool operator==(const Drawn&) const = default;
    };
    Drawn Snapshot() const;

    const Material* _source = nullptr;
    mutable Drawn _drawn{};
    mutable uint32_t _version = 0;
};

} // namespace engine
