#pragma once
// What a window swaps into an image to change its look (a tab's active and
// inactive face, a locked island, a gold or grey star, a coin or a gem). The
// game draws its interface from procedural shapes, so a "sprite" is a shape
// with a colour, or a texture key when the shape is Sprite.
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/ui/UiImage.h"

namespace game {

struct UiSpriteLook {
    engine::EUiShape shape = engine::EUiShape::RoundedRect;
    std::string sprite; // texture key, shape Sprite only
    engine::Color color = engine::Color::White();

    void ApplyTo(engine::UiImage* image) const {
        if (!image) return;
        image->shape = shape;
        image->sprite = sprite;
        image->color = color;
    }
    void DescribeFields(engine::FieldVisitor& f) {
        f("shape", shape);
        f("sprite", sprite);
        f("color", color);
    }
};

} // namespace game
