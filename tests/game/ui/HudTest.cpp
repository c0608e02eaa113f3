/*
 * Drives the HUD by firing signals on a bus and reading back labels, sliders, active flags and
 * node positions. The fixture builds the shipped window prefab through the container, so the
 * widgets get the test's own bus, configuration and save store. Tests then call Show, fire signals
 * and step frames at a fixed 1/60 s where a result depends on time. Two tests need no HUD: one
 * checks the level progress arithmetic, the other the anchors computed from a safe area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/SignalsInstaller.h"
#include "game/economy/GameConfig.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/level/LevelData.h"
#include "game/save/SaveDataModel.h"
#include "game/save/SaveSignals.h"
#include "game/save/UserSaveModel.h"
#include "game/ui/hud/CarInventoryWidget.h"
#include "game/ui/hud/CurrencyWidget.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/LevelProgressionWidget.h"
#include "game/ui/hud/SaveNoticeWidget.h"
#include "game/ui/hud/ScreenSafeArea.h"
#include "game/world/WorldSignals.h"

#include "../save/SaveTestSupport.h"

namespace game {
namespace {

// The shipped HUD prefab on a canvas, with the signal bus and a configuration
// whose trunk holds 10, 10.6 and then 15 items; no save documents (a fresh
// island), only the save store over a folder whose faults a test switches on.
class HudTest : public ::testing::Test {
protected:
    // The folder and the file system are declared before the store because the store is built from
    // both. Members are destroyed in reverse order, so the store also goes before the things it
    // points to.
    test::TempFolder folder;
    test::FaultyFileSystem files;
    SaveDataModel store{folder.Path(), [this] {
                            SaveWriteOptions o;
                            o.fileSystem = &files;
                            o.syncToDisk = false;
                            return o;
                        }()};
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{registry};
    engine::World world;
    engine::Container container{&world};
    engine::SignalBus bus;
    GameConfig config;
    GameWindow* window = nullptr;
    engine::LogCapture log;

    // A constructor cannot use ASSERT macros, which return from the function, so failures here are
    // recorded with EXPECT and may leave window null. That is why the fixture's tests begin by
    // asserting that window is set.
    HudTest() {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        catalogue.Scan(DRILL_CONTENT_DIR);
        engine::UiSystem::Install(world).SetScreen({1080, 1920});
        SignalsInstaller::DeclareSignals(bus);
        config.carTierData.capacityData = {{10, 10, 0}, {10.6f, 11, 50}, {15, 15, 120}};
        container.Bind<engine::SignalBus>().FromInstance(&bus);
        container.Bind<GameConfig>().FromInstance(&config);
        container.Bind<SaveDataModel>().FromInstance(&store);
        // The bindings are complete before the prefab is instantiated further down, since the copy
        // is made through this container.
        container.FinishInstallation();
        container.AttachTo(world);
        engine::Node* canvas = world.Scenes().Persistent().CreateRoot("Canvas");
        canvas->AddComponent<engine::Canvas>();
        std::string error;
        const engine::Prefab* prefab = catalogue.TryGet<engine::Prefab>("game-window", &error);
        EXPECT_NE(prefab, nullptr) << error;
        if (!prefab) return;
        engine::Node* copy = container.Instantiate(*prefab, canvas);
        window = copy ? copy->GetComponent<GameWindow>() : nullptr;
        EXPECT_NE(window, nullptr);
        Frames(1);
    }
    // Shutdown has to run in the destructor body: the bus, the configuration and the container are
    // declared after the world and so are destroyed before it. Here they are all still alive while
    // the scene is taken down.
    ~HudTest() override { world.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    // Returns the first widget of the given type, or null when there is none. It needs a non-null
    // window. The HUD has two CurrencyWidgets, so this would find just one of them; the counter
    // test tells them apart by currencyType instead.
    template <class T> T* Widget() {
        for (BaseWidget* w : window->widgets)
            if (auto* t = dynamic_cast<T*>(w)) return t;
        return nullptr;
    }
};

TEST_F(HudTest, ShippedPrefabWiresEveryWidgetAndAnchor) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->widgets.size(), 5u);
    for (BaseWidget* w : window->widgets) EXPECT_NE(w, nullptr);
    EXPECT_NE(window->coinFXTemplate.get(), nullptr);
    EXPECT_NE(window->gemFXTemplate.get(), nullptr);
    EXPECT_NE(window->resourceExchangeFXTemplate.get(), nullptr);
    EXPECT_NE(window->centerAnchor, nullptr);
    EXPECT_NE(window->coinsAnchor, nullptr);
    EXPECT_NE(window->gemsAnchor, nullptr);
    EXPECT_NE(window->resourceExchangeFXBounds, nullptr);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0) << ::testing::PrintToString(log.Messages());
}

TEST_F(HudTest, TrunkBarShowsWhileItemsAreInTheTrunkAndPulsesWhenFull) {
    ASSERT_NE(window, nullptr);
    window->Show();
    auto* trunk = Widget<CarInventoryWidget>();
    ASSERT_NE(trunk, nullptr);
    EXPECT_EQ(trunk->CurrentMaxCapacity(), 10);
    EXPECT_FALSE(trunk->IsShowed());
    EXPECT_FALSE(trunk->root->ActiveSelf());

    // One item of ten gives a bar value of 1/10 = 0.1. Label and slider are read straight after
    // the signal, without a frame in between.
    bus.TryFire(ChangeCarInventoryCountSignal{1});
    EXPECT_TRUE(trunk->IsShowed());
    EXPECT_EQ(trunk->label->text, "1/10");
    EXPECT_FLOAT_EQ(trunk->slider->Value(), 0.1f);

    bus.TryFire(ChangeCarInventoryCountSignal{10});
    // A frame passes before IsFull is read, unlike the label and slider above, which are checked
    // at once.
    Frames(1);
    EXPECT_TRUE(trunk->animator->GetBool(engine::Animator::StringToHash("IsFull")));

    // 10.6 still rounds down to 10: nothing changes.
    CarProgressionUpdatedSignal upgrade;
    // The tier is a zero-based index into capacityData: 1 selects 10.6 and 2 selects 15. The item
    // count of 10 has to survive both upgrades, so the label goes from 10/10 to 10/15 and the
    // trunk stops being full although no item left it.
    upgrade.ProgressionData.CapacityTier = 1;
    bus.TryFire(upgrade);
    EXPECT_EQ(trunk->label->text, "10/10");
    upgrade.ProgressionData.CapacityTier = 2;
    bus.TryFire(upgrade);
    EXPECT_EQ(trunk->label->text, "10/15");
    Frames(1);
    EXPECT_FALSE(trunk->animator->GetBool(engine::Animator::StringToHash("IsFull")));

    bus.TryFire(ChangeCarInventoryCountSignal{0});
    EXPECT_FALSE(trunk->IsShowed());
    EXPECT_FALSE(trunk->root->ActiveSelf());
}

TEST_F(HudTest, TrunkBarWithNoCapacityStaysEmpty) {
    ASSERT_NE(window, nullptr);
    // The container holds a pointer to this same config object, so the change reaches the widget
    // as long as it is made before Show. Three items over a capacity of 0 would divide to
    // infinity, and 3 >= 0 would count as full; the widget must give 0 and not full instead.
    config.carTierData.capacityData = {{0, 0, 0}};
    window->Show();
    auto* trunk = Widget<CarInventoryWidget>();
    bus.TryFire(ChangeCarInventoryCountSignal{3});
    EXPECT_EQ(trunk->CurrentMaxCapacity(), 0);
    EXPECT_TRUE(std::isfinite(trunk->slider->Value()));
    EXPECT_EQ(trunk->slider->Value(), 0.0f);
    Frames(1);
    EXPECT_FALSE(trunk->animator->GetBool(engine::Animator::StringToHash("IsFull")));
}

TEST_F(HudTest, CountersFollowOnlyTheirOwnCurrencyAndStopWhenHidden) {
    ASSERT_NE(window, nullptr);
    window->Show();
    CurrencyWidget* coins = nullptr;
    CurrencyWidget* gems = nullptr;
    for (BaseWidget* w : window->widgets)
        if (auto* c = dynamic_cast<CurrencyWidget*>(w)) (c->currencyType == ECurrencyType::Coin ? coins : gems) = c;
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    // The signal carries the new total first and the change second; the label shows the total,
    // 125, not the 25.
    bus.TryFire(CurrencyChangedSignal{ECurrencyType::Coin, 125, 25});
    EXPECT_EQ(coins->label->text, "125");
    EXPECT_EQ(gems->label->text, "0");
    bus.TryFire(CurrencyChangedSignal{ECurrencyType::Gem, 3, 3});
    EXPECT_EQ(coins->label->text, "125");
    EXPECT_EQ(gems->label->text, "3");
    window->Hide();
    // The numbers are consistent (125 - 118 = 7), so the label would read 7 if the hidden widget
    // were still listening.
    bus.TryFire(CurrencyChangedSignal{ECurrencyType::Coin, 7, -118});
    EXPECT_EQ(coins->label->text, "125");
}

TEST_F(HudTest, TenPickupsFlyTenCoinsThatVanishAfterTheirFlight) {
    ASSERT_NE(window, nullptr);
    window->Show();
    // Ten coins, one gem and one exchange make the 12 effects expected below. The 12 inside the
    // exchange signal is its own value and adds a single effect, not twelve.
    for (int i = 0; i < 10; ++i) bus.TryFire<CoinPickupSignal>();
    bus.TryFire<GemPickupSignal>();
    bus.TryFire(ResourceItemExchangedSignal{12});
    EXPECT_EQ(window->FlyingEffects(), 12);
    Frames(12); // 0.2 s: in mid-flight, at full size
    EXPECT_EQ(window->FlyingEffects(), 12);
    // 26 frames have now run, about 0.43 s, and every effect must be gone by then. FxScale takes
    // the progress from 0 to 1: half size at both ends, full size in the middle.
    Frames(14);
    EXPECT_EQ(window->FlyingEffects(), 0);
    EXPECT_FLOAT_EQ(FxScale(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(FxScale(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(FxScale(1.0f), 0.5f);
}

// The effects are placed by their centres on canvas points, whatever size
// they are drawn at: the sale's "+N" starts inside the sale area and rises
// straight up from there, a coin flies on the line from the screen's centre
// to the coin counter.
TEST_F(HudTest, EffectsFlyFromWhereTheyStartToWhereTheyGo) {
    ASSERT_NE(window, nullptr);
    window->Show();
    // New effects are appended to the window's children, so the order of the two signals decides
    // which child is which: the sale at index before, the coin right after it. Swapping the
    // TryFire calls would swap the two nodes.
    const size_t before = window->GetNode().ChildCount();
    bus.TryFire(ResourceItemExchangedSignal{12});
    bus.TryFire<CoinPickupSignal>();
    ASSERT_EQ(window->GetNode().ChildCount(), before + 2);
    engine::Node* sale = window->GetNode().Child(before);
    engine::Node* coin = window->GetNode().Child(before + 1);
    auto centre = [](engine::Node* n) { return n->GetComponent<engine::RectTransform>()->CanvasRect().Center(); };
    const engine::UiRect area = window->resourceExchangeFXBounds->CanvasRect();
    const engine::Vec2 from = window->centerAnchor->CanvasRect().Center();
    const engine::Vec2 to = window->coinsAnchor->CanvasRect().Center();
    engine::Vec2 start{0, 0};
    // The loop holds raw node pointers and so must end while both effects still fly. 22 frames are
    // about 0.37 s, short of the 26 after which the previous test finds none left.
    for (int frame = 1; frame <= 22; ++frame) {
        Frames(1);
        const engine::Vec2 s = centre(sale), c = centre(coin);
        ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(c.x) && std::isfinite(c.y)) << frame;
        if (frame == 1) {
            // The start is taken from the first frame's position, and later frames are measured
            // against it, because the effect may begin anywhere inside the sale area.
            start = s;
            EXPECT_GE(s.x, area.min.x) << s.x;
            EXPECT_LE(s.x, area.min.x + area.size.x) << s.x;
            EXPECT_GE(s.y, area.min.y) << s.y;
            EXPECT_LE(s.y, area.min.y + area.size.y) << s.y;
        }
        EXPECT_NEAR(s.x, start.x, 0.5f) << "frame " << frame;
        // Canvas y grows upwards here, so a rise is a positive difference, from 0 to kExchangeRise
        // with half a unit of slack.
        EXPECT_GE(s.y - start.y, -0.5f) << "frame " << frame;
        EXPECT_LE(s.y - start.y, GameWindow::kExchangeRise + 0.5f) << "frame " << frame;
        // On the segment from the centre to the counter.
        const engine::Vec2 d = to - from;
        // Projects the coin onto the line: 0 is the screen's centre, 1 the counter, 0.5 halfway.
        // The last check measures how far the coin is from that projected point, so a curved path
        // fails even when its ends are right.
        const float along = glm::dot(c - from, d) / glm::dot(d, d);
        EXPECT_GE(along, -0.01f) << "frame " << frame;
        EXPECT_LE(along, 1.01f) << "frame " << frame;
        EXPECT_LT(glm::length(c - (from + along * d)), 1.0f) << "frame " << frame;
    }
}

TEST(LevelProgress, BarAndLabelAgainstTheRewardLayers) {
    std::vector<LevelProgressionRewardData> rewards(3);
    rewards[0].UnlockLayer = 10;
    rewards[1].UnlockLayer = 25;
    rewards[2].UnlockLayer = 50;
    // The fill is measured against the last reward layer, 50, and not against the next one: layer
    // 30 gives 30/50 = 0.6, and layer 10 gives 10/50 = 0.2 although its next reward is at 25. A
    // layer equal to a reward counts as reached, so 10 moves on to 25. Layers outside the range
    // are clamped: 60 shows as 50 with a full bar, -4 as 0.
    struct Case {
        int32_t layer;
        float fill;
        int32_t shown, next;
    } cases[] = {{30, 0.6f, 30, 50}, {60, 1.0f, 50, 50}, {0, 0.0f, 0, 10}, {10, 0.2f, 10, 25}, {-4, 0.0f, 0, 10}};
    for (const Case& c : cases) {
        const LevelProgressView v = LevelProgressionWidget::ProgressOf(rewards, c.layer);
        EXPECT_FLOAT_EQ(v.fill, c.fill) << c.layer;
        EXPECT_EQ(v.layer, c.shown) << c.layer;
        EXPECT_EQ(v.nextRewardLayer, c.next) << c.layer;
    }
    // A zero-length span or no rewards at all: an empty bar, never NaN.
    std::vector<LevelProgressionRewardData> flat(1);
    EXPECT_EQ(LevelProgressionWidget::ProgressOf(flat, 7).fill, 0.0f);
    EXPECT_EQ(LevelProgressionWidget::ProgressOf({}, 7).fill, 0.0f);
}

TEST_F(HudTest, StarsLightUpWhenTheirRewardIsEarned) {
    ASSERT_NE(window, nullptr);
    auto* progress = Widget<LevelProgressionWidget>();
    ASSERT_NE(progress, nullptr);
    window->Show();
    // The test relies on the prefab listing the coin reward first; the assertion below stops it if
    // that order changes.
    const LevelProgressionWidgetData& coins = progress->widgetData[0];
    ASSERT_EQ(coins.RewardType, ELevelProgressionReward::Coins);
    EXPECT_TRUE(coins.RewardObject->ActiveSelf());
    bus.TryFire(LevelProgressionRewardEarnedSignal{ELevelProgressionReward::Coins});
    EXPECT_FALSE(coins.RewardObject->ActiveSelf());
    EXPECT_EQ(coins.StarSpriteRenderer->color, progress->activeSprite.color);
}

// The player hears of a save that cannot be written, also of one that failed
// before the HUD came up, and the notice goes once the files have caught up.
TEST_F(HudTest, SaveNoticeShowsWhileTheSavesCannotBeWritten) {
    ASSERT_NE(window, nullptr);
    auto* notice = Widget<SaveNoticeWidget>();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->panel, nullptr);
    EXPECT_FALSE(notice->panel->ActiveSelf());

    // The fault is switched on before RegisterSave because registering already writes. The failure
    // also comes before Show, so the widget cannot learn of it from a later signal and has to take
    // the store's current status when it is shown.
    files.readOnly = true;
    store.RegisterSave(std::make_unique<UserSaveModel>()); // its first write fails
    ASSERT_TRUE(store.WriteStatus().failing);
    window->Show();
    EXPECT_TRUE(notice->panel->ActiveSelf());
    EXPECT_EQ(notice->label->text, notice->message);

    files.readOnly = false;
    EXPECT_TRUE(store.FlushUnwritten());
    // The test fires the status signals itself. The next one reports a failure the store never
    // had, so it shows the notice but adds nothing to the error count, which stays at the one real
    // failed write.
    bus.TryFire(SaveWriteStatusSignal{false, "", ""});
    EXPECT_FALSE(notice->panel->ActiveSelf());
    bus.TryFire(SaveWriteStatusSignal{true, "UserSaveModel.dgs", "No space left on device"});
    EXPECT_TRUE(notice->panel->ActiveSelf());
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1) << ::testing::PrintToString(log.Messages()); // the failed write
}

TEST(ScreenSafeAreaFit, AnchorsFollowTheSafeArea) {
    engine::World world;
    engine::Node* n = world.Scenes().Persistent().CreateRoot("Panel");
    auto* rt = n->AddComponent<engine::RectTransform>();
    // The safe area is given as minimum and size, so its top edge is 60 + 1760 = 1820. Divided by
    // the screen height of 1920, the vertical anchors become about 0.031 and 0.948.
    ScreenSafeArea::Fit(*rt, {{0, 60}, {1080, 1760}}, {1080, 1920});
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rt->anchorMin.y, 60.0f / 1920.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.y, 1820.0f / 1920.0f);
}

} // namespace
} // namespace game
