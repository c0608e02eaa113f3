// A HUD-sized canvas (40 images, 12 labels, 4 buttons) laid out, hit-tested and
// turned into overlay quads, and a frame with the joystick held. Targets: a UI
// frame well under a millisecond, and no heap allocation once warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiOverlayPainter.h"
#include "engine/ui/UiSystem.h"
#include "game/vehicle/input/CustomJoystick.h"
#include "game/vehicle/input/JoystickInputController.h"

namespace {


using namespace engine;

// The first argument to Place is the same for every box, so callers vary only centre and size.
Node* Box(Node* parent, Vec2 center, Vec2 size) {
    Node* n = parent->CreateChild("Box");
    n->AddComponent<RectTransform>()->Place({0, 0}, center, size);
    return n;
}

// Builds the fixed content that BM_UiFrame draws: a row of images under a layout group, with
// labels and buttons placed directly on the canvas.
void BuildHud(World& world) {
    Node* canvas = world.Scenes().CreateScene("Hud").CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    Node* row = Box(canvas, {540, 1800}, {1000, 200});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    for (int i = 0; i < 40; ++i) {
        // The centre is left at zero because positioning the row's children is the layout group's
        // job.
        Node* n = Box(row, {0, 0}, {20, 100});
        auto* img = n->AddComponent<UiImage>();
        img->shape = static_cast<EUiShape>(i % 7);
        // Every third image, from 0 to 39, gets the radial fill, which makes 14 of the 40.
        img->fill = i % 3 ? EImageFill::None : EImageFill::Radial;
        img->fillAmount = 0.6f;
    }
    for (int i = 0; i < 12; ++i) {
        Node* n = Box(canvas, {540, 200.0f + i * 100}, {800, 90});
        auto* t = n->AddComponent<Text>();
        // The numbers 1000 to 1011 all have four digits, so the labels are equally long, and the
        // colour tag puts rich-text handling into the measurement.
        t->text = "Coins <color=#FFD700>" + std::to_string(1000 + i) + "</color>";
        t->outline = i % 2 == 0;
    }
    for (int i = 0; i < 4; ++i) {
        Node* n = Box(canvas, {150.0f + i * 250, 100}, {200, 120});
        n->AddComponent<UiImage>()->shape = EUiShape::RoundedRect;
        // The listener does nothing; the buttons are there for layout, drawing and hit-testing.
        n->AddComponent<Button>()->AddListener([] {});
    }
}

void BM_UiFrame(benchmark::State& state) {
    World world;
    UiSystem& ui = UiSystem::Install(world);
    ui.SetScreen({1080, 1920});
    BuildHud(world);
    UiOverlayPainter painter;
    // Both lists live outside the frame lambda so that their storage can be reused from one frame
    // to the next.
    UiDrawList list;
    DrawList overlay;
    const auto frame = [&] {
        ui.BuildDrawList(list);
        painter.Paint(list, overlay);
        // The point lies inside the box of label 8, centred at {540, 1000} and 800 wide, so the
        // hit test meets real content.
        benchmark::DoNotOptimize(ui.TargetAt({500, 1000}));
        // Without this the quads of every frame would pile up in the overlay.
        overlay.Clear();
    };
    // Two untimed frames let the lists and caches grow before the allocation reading.
    frame();
    frame();
    const long before = bench::Allocations();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
    state.counters["commands"] = double(list.Size());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_JoystickHeldFrame(benchmark::State& state) {
    World world;
    UiSystem& ui = UiSystem::Install(world);
    ui.SetScreen({1080, 1920});
    Node* canvas = world.Scenes().CreateScene("Input").CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    Node* area = canvas->CreateChild("Joystick");
    area->AddComponent<RectTransform>()->Stretch();
    Node* bg = Box(area, {0, 0}, {300, 300});
    auto* joystick = area->AddComponent<game::CustomJoystick>();
    // Assigned before the explicit Awake call below, so Awake already finds the background.
    joystick->background = bg->GetComponent<RectTransform>();
    joystick->Awake();
    auto* input = canvas->AddComponent<game::JoystickInputController>();
    input->joystick = joystick;
    float sum = 0;
    // Gives the held event a subscriber whose result is used after the loop, so the whole path
    // from pointer to listener is exercised.
    input->OnHeld().Add([&sum](Vec2 d) { sum += d.x; });
    world.Frame(1.0f / 60);
    // The press and the first drag, with a frame on either side, come before the allocation
    // reading, so the loop measures only a stick that is already held. No PointerUp follows.
    ui.PointerDown(0, {500, 1500});
    ui.PointerMove(0, {560, 1500});
    world.Frame(1.0f / 60);
    const long before = bench::Allocations();
    float x = 560;
    for (auto _ : state) {
        // The pointer moves on every pass: x climbs to 601, then jumps back to 520. It stays 20 to
        // 101 units right of the press at 500.
        x = x > 600 ? 520 : x + 1;
        ui.PointerMove(0, {x, 1500});
        world.Frame(1.0f / 60);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_JoystickHeldFrame)->Unit(benchmark::kMicrosecond);

} // namespace


BENCHMARK_MAIN();
