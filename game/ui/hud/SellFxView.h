#pragma once
// The "+N" that rises from the trunk when the factory buys the player's items.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class SellFxView : public engine::Component {
public:
    engine::Text* text = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void SetupText(int32_t value);
};

} // namespace game
