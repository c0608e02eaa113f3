#pragma once
// One page of the upgrade window, chosen by its tab. The base only shows and
// hides its own object; the car upgrade page and the two skin pages fill
// themselves when shown.
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace game {

enum class EUpgradeWindowPageType : int32_t { Upgrade = 0, Car = 1, Player = 2 };

class BaseUpgradeWindowPage : public engine::Component {
public:
    virtual EUpgradeWindowPageType Type() const { return EUpgradeWindowPageType::Upgrade; }
    virtual void Show() { GetNode().SetActive(true); }
    virtual void Hide() { GetNode().SetActive(false); }
};

} // namespace game

template <> struct engine::EnumInfo<game::EUpgradeWindowPageType> {
    static constexpr const char* names[] = {"Upgrade", "Car", "Player"};
    static constexpr int32_t values[] = {0, 1, 2};
};
