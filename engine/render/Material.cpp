/*
 * Gives a material's fields three ways in: by name for content loading, by property id for code
 * that overrides looks, and as raw bits for Version() to notice changes. A new field the renderer
 * draws with has to be added to DescribeFields, CopyPropertiesFrom and Snapshot alike.
 */
#include "engine/render/Material.h"

#include <bit>

#include "engine/render/MaterialProperty.h"

namespace engine {

void Material::DescribeFields(FieldVisitor& f) {
    f("shader", shader);
    f("baseColor", baseColor);
    f("alpha", alpha);
    f("fill", fill);
    f("emission", emission);
    f("transparent", transparent);
    f("bevel", bevel);
}

bool Material::HasProperty(int id) const {
    switch (id) {
    case MaterialProperty::BaseColor:
    case MaterialProperty::Emission: return true;
    case MaterialProperty::Alpha: return transparent;
    case MaterialProperty::Fill: return shader == EShader::Fill;
    default: return false;
    }
}

// Id() registers a name it has not seen, so even this query can add one; the answer is then false.
bool Material::HasProperty(std::string_view name) const { return HasProperty(MaterialProperty::Id(name)); }

Color Material::GetColor(int id) const {
    if (id == MaterialProperty::BaseColor) return baseColor;
    if (id == MaterialProperty::Emission) return emission;
    return Color::White();
}

// An id that is not a colour property is ignored without a sign to the caller.
void Material::SetColor(int id, const Color& c) {
    if (id == MaterialProperty::BaseColor) baseColor = c;
    else if (id == MaterialProperty::Emission) emission = c;
}

float Material::GetFloat(int id) const {
    if (id == MaterialProperty::Alpha) return alpha;
    if (id == MaterialProperty::Fill) return fill;
    return 0.0f;
}

void Material::SetFloat(int id, float v) {
    if (id == MaterialProperty::Alpha) alpha = v;
    else if (id == MaterialProperty::Fill) fill = v;
}

// Leaves _source alone, as well as the version state, so the next Version() call sees the copied
// values as a change if they differ.
void Material::CopyPropertiesFrom(const Material& other) {
    shader = other.shader;
    baseColor = other.baseColor;
    alpha = other.alpha;
    fill = other.fill;
    emission = other.emission;
    transparent = other.transparent;
    bevel = other.bevel;
}

} // namespace engine

namespace engine {

Material::Drawn Material::Snapshot() const {
    Drawn d;
    const float floats[] = {baseColor.r, baseColor.g, baseColor.b, baseColor.a, alpha, fill,
                            emission.r,  emission.g,  emission.b,  emission.a,  bevel};
    // Comparing bits also lets a NaN equal itself, so it does not raise the version on every call.
    // The eleven floats fill slots 0 to 10, just below the two set next.
    for (size_t i = 0; i < std::size(floats); ++i) d.bits[i] = std::bit_cast<uint32_t>(floats[i]);
    d.bits[11] = uint32_t(shader);
    d.bits[12] = transparent ? 1u : 0u;
    return d;
}

} // namespace engine
