// The stick figure from content: it walks under the joystick once started,
// boards the drill car it touches with the two-stage jump into the seat,
// reports that it sits exactly once, and wears the skin model named by the
// player's skin.
#include <gtest/gtest.h>

#include "game/save/SaveSignals.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "tests/game/vehicle/DrillCarFixture.h"

namespace game::vehicle_test {
namespace {

using engine::Node;
using engine::Vec3;

class Stickman : public DrillCarFixture {
protected:
    StickmanPlayerCharacter* figure = nullptr;
    int seated = 0;

    Stickman() { bus.Declare<PlayerSkinUpdateSignal>(); }

    StickmanPlayerCharacter& SpawnFigure(const Vec3& position) {
        Node* node = container->Instantiate(PrefabOf("stickman-player"), island);
        node->SetPosition(position);
        figure = node->GetComponent<StickmanPlayerCharacter>();
        figure->OnSeatInCar.Add([this] { ++seated; });
        return *figure;
    }
    std::vector<std::string> ShownSkins() const {
        std::vector<std::string> shown;
        for (Node* skin : figure->_skins)
            if (skin->ActiveSelf()) shown.push_back(skin->Name());
        return shown;
    }
    void FireSkin(ESkinFor object, ESkinType type, const std::string& name) {
        PlayerSkinUpdateSignal signal;
        signal.Data = SkinData(object, type, name, 0, ECurrencyType::Coin, "", {});
        bus.TryFire(signal);
    }
};

TEST_F(Stickman, WalksOnlyOnceStartedAndStopsWhenReleased) {
    Floor(0.0f);
    SpawnFigure({0, 0.05f, 0});
    Frames(5);
    input.Down();
    for (int i = 0; i < 30; ++i) {
        input.Hold({0, 1});
        world.Frame(kFrame);
    }
    EXPECT_NEAR(figure->GetNode().Position().z, 0.0f, 0.05f) << "nobody walks before the level says so";

    figure->StartPlay();
    for (int i = 0; i < 60; ++i) {
        input.Hold({0, 1});
        world.Frame(kFrame);
    }
    EXPECT_GT(figure->GetNode().Position().z, 0.8f * figure->baseSpeed * 0.9f);
    EXPECT_TRUE(figure->AnimationComponent()->animator->GetBool("IsRunning"));
    input.Up();
    Frames(2);
    EXPECT_FALSE(figure->AnimationComponent()->animator->GetBool("IsRunning"));
}

TEST_F(Stickman, BoardingTakesHalfASecondAndSeatsTheFigureOnce) {
    Floor(0.0f);
    SpawnCar({0, 0, 0});
    SpawnFigure({3, 0.05f, 0});
    Frames(2);
    figure->StartPlay();
    auto& anim = *figure->AnimationComponent();
    anim.seatAppexOffset = Vec3{0, 0, 0}; // the defaults: apex at the seat itself
    anim.seatAppexDuration = 0.25f;
    anim.seatEndDuration = 0.25f;

    input.Down();
    int frames = 0;
    while (!figure->IsBoarding() && frames++ < 120) {
        input.Hold({-1, 0});
        world.Frame(kFrame);
    }
    ASSERT_TRUE(figure->IsBoarding()) << "the figure never touched the car's seat trigger";
    input.Up();
    EXPECT_FALSE(figure->MovementComponent()->Enabled());
    EXPECT_FALSE(figure->collider->Enabled());
    EXPECT_TRUE(figure->rb->IsKinematic());
    EXPECT_FALSE(figure->rb->UseGravity());
    EXPECT_EQ(figure->GetNode().Parent(), car->SeatPosition());

    Frames(27, 1.0f / 60.0f); // 0.45 s: still on the way
    EXPECT_EQ(seated, 0);
    Frames(4); // past 0.5 s
    EXPECT_EQ(seated, 1);
    EXPECT_TRUE(figure->IsSeated());
    EXPECT_NEAR(glm::distance(figure->GetNode().Position(), car->SeatPosition()->Position()), 0.0f, 1e-3f);
    Frames(1);
    EXPECT_TRUE(figure->AnimationComponent()->animator->IsInState("Driving"));

    // The car starting, or touching it again, seats nobody a second time.
    figure->Board(*car);
    car->StartPlay();
    Frames(30);
    EXPECT_EQ(seated, 1);
}

TEST_F(Stickman, SkinsShowTheModelNamedByAPlayerModelSkinOnly) {
    SpawnFigure({0, 0, 0});
    ASSERT_EQ(figure->_skins.size(), 6u);
    struct Case {
        ESkinFor object;
        ESkinType type;
        const char* name;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {ESkinFor::Player, ESkinType::Model, "Pirate", {"Pirate"}},
        {ESkinFor::Player, ESkinType::Model, "Astronaut", {"Astronaut"}},
        {ESkinFor::Player, ESkinType::Color, "Pirate", {}},   // a colour skin hides every model
        {ESkinFor::Car, ESkinType::Model, "Miner", {}},       // so does a car skin
        {ESkinFor::Player, ESkinType::Model, "Nobody", {}},   // no model of that name
        {ESkinFor::Player, ESkinType::Model, "Miner", {"Miner"}},
    };
    for (const Case& c : cases) {
        FireSkin(c.object, c.type, c.name);
        EXPECT_EQ(ShownSkins(), c.shown) << c.name;
    }
    // Destroyed figures stop listening.
    figure->GetNode().Destroy();
    Frames(1);
    EXPECT_EQ(bus.SubscriberCount<PlayerSkinUpdateSignal>(), 0u);
}

} // namespace
} // namespace game::vehicle_test
