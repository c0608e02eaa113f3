// Frame time of the renderer on a dug island view: about 600 visible platforms
// in stacked layers around a shaft, plus ground, water, trees and the car, at
// 540 x 960. Run with the offscreen driver on llvmpipe:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/bench/bench/bench_renderbench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Owns the world and the materials its renderers are given by pointer, so the view has to stay in
// place while frames run.
struct IslandView {
    World world;
    // Points at a system that the world owns, and stays null until Build has obtained a backend.
    RenderSystem* rs = nullptr;
    Material grass, dirt, rock, gold, crystal, turf, water, trunk, leaves, body;
    uint32_t platforms = 0;

    // Returns the new renderer so the caller can adjust it further, as the water does to stop
    // casting shadows.
    MeshRenderer* Add(Scene& s, const char* name, Vec3 p, MeshDesc d, const Material* m) {
        Node* n = s.CreateRoot(name);
        n->SetPosition(p);
        return n->AddComponent<MeshRenderer>(d, m);
    }

    // Fails only when no render backend can be created, with the reason left in error. In that
    // case nothing has been added to the world and rs is still null.
    bool Build(Application& app, std::string& error) {
        auto backend = app.CreateRenderBackend(&error);
        if (!backend) return false;
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        rs->SetViewportSize({540, 960});
        grass.baseColor = Color::Hex(0x6CC24A);
        dirt.baseColor = Color::Hex(0xB97A45);
        rock.baseColor = Color::Hex(0x8C94A3);
        gold.baseColor = Color::Hex(0xFFC933);
        crystal.baseColor = Color::Hex(0x9B6BFF);
        turf.baseColor = Color::Hex(0x7FD35A);
        water.baseColor = Color::Hex(0x2FA7E0);
        water.shader = EShader::Water;
        water.transparent = true;
        water.alpha = 0.8f;
        trunk.baseColor = Color::Hex(0x8A5A3A);
        leaves.baseColor = Color::Hex(0x3FAE52);
        body.baseColor = Color::Hex(0xFF7A2F);
        const char* bevel = std::getenv("DRILL_BENCH_BEVEL");
        // The override reaches only the five platform materials; turf and body keep their own
        // default. Text that is not a number becomes 0 through atof.
        for (Material* m : {&grass, &dirt, &rock, &gold, &crystal}) m->bevel = bevel ? float(std::atof(bevel)) : 0.08f;

        Scene& s = world.Scenes().CreateScene("Bench");
        Node* sun = s.CreateRoot("Sun");
        sun->SetEulerAngles({50, 35, 0});
        sun->AddComponent<DirectionalLight>();
        s.CreateRoot("Environment")->AddComponent<RenderEnvironment>();
        Node* cam = s.CreateRoot("Camera");
        cam->AddComponent<Camera>();
        cam->SetPosition({0, 14, -13});
        cam->LookAt({0, -3, 2});

        // Sun, environment and camera already exist at this point, so the empty view still renders
        // a frame and reports 0 platforms.
        if (std::getenv("DRILL_BENCH_EMPTY")) return true; // the frame's fixed cost: sky only
        // A 12 x 12 shaft dug four layers deep, terraced towards the back, with
        // the layers still waiting below: the view the game shows while digging.
        const Material* byLayer[] = {&grass, &dirt, &rock, &gold, &crystal, &rock, &dirt};
        for (int layer = 0; layer < 7; ++layer)
            for (int x = 0; x < 12; ++x)
                for (int z = 0; z < 12; ++z) {
                    // The first rows are dug deepest: z 0 to 3 keep layers 4 to 6, z 4 to 7 keep 3
                    // to 6, and z 8 to 11 keep 2 to 6. That makes 48 * (3 + 4 + 5) = 576
                    // platforms.
                    const int dug = z < 4 ? 4 : (z < 8 ? 3 : 2);
                    if (layer < dug) continue;
                    const Material* m = byLayer[layer];
                    // Scatters gold by a fixed rule, so every run draws the same picture. For
                    // example x = 1, z = 0, layer = 4 gives 7 + 0 + 4 = 11 and turns gold.
                    if ((x * 7 + z * 3 + layer) % 11 == 0) m = &gold;
                    // The offset of 5.5 centres the 12 unit boxes on the origin, from -5.5 to 5.5.
                    // Layer 2 sits at -2.5, so its top is at -2.
                    Add(s, "Platform", {x - 5.5f, -float(layer) - 0.5f, z - 5.5f}, {EMeshShape::BevelledBox, {1, 1, 1}}, m);
                    ++platforms;
                }
        // Four slabs frame the shaft without covering it: a slab centred at z = 13 and 14 deep
        // spans 6 to 20, just where the platforms end at 6. Their tops are at -3.5 + 3.5 = 0,
        // level with the top of layer 0.
        const struct { Vec3 p, size; } slabs[] = {{{0, -3.5f, 13}, {40, 7, 14}}, {{0, -3.5f, -13}, {40, 7, 14}},
                                                   {{-13, -3.5f, 0}, {14, 7, 12}}, {{13, -3.5f, 0}, {14, 7, 12}}};
        for (auto& sl : slabs) Add(s, "Ground", sl.p, {EMeshShape::BevelledBox, sl.size}, &turf);
        Add(s, "Water", {0, -7.2f, 0}, {EMeshShape::Plane, {300, 0, 300}, 1}, &water)->castShadows = false;
        // Two rows of six trees, at z = 9 for the first six and z = -9 for the rest, with x
        // running from -14 to 13.5. The cone spans heights 1.0 to 3.2 and so overlaps the 1.2 high
        // trunk.
        for (int i = 0; i < 12; ++i) {
            const Vec3 p{-14.0f + float(i % 6) * 5.5f, 0, i < 6 ? 9.0f : -9.0f};
            Add(s, "Trunk", p + Vec3{0, 0.6f, 0}, {EMeshShape::Cylinder, {0.35f, 1.2f, 0.35f}, 6}, &trunk);
            Add(s, "Leaves", p + Vec3{0, 2.1f, 0}, {EMeshShape::Cone, {1.9f, 2.2f, 1.9f}, 7}, &leaves);
        }
        Add(s, "Car", {0, -3.35f, -3.5f}, {EMeshShape::BevelledBox, {1.5f, 0.7f, 2.1f}}, &body);
        return true;
    }
};

void BM_RenderIslandView(benchmark::State& state) {
    Application app;
    ApplicationConfig config;
    config.hidden = true;
    // Knobs for comparing settings: DRILL_BENCH_MSAA=0|4, DRILL_BENCH_SHADOW=0|1024|2048, DRILL_BENCH_BEVEL=0.08, DRILL_BENCH_EMPTY=1,
    // DRILL_BENCH_STILL_FRAMES=1000000 (no caster counts as still: every frame draws them all), DRILL_BENCH_SHOT=out.png.
    if (const char* v = std::getenv("DRILL_BENCH_MSAA")) config.msaaSamples = std::atoi(v);
    std::string error;
    if (!app.Init(config, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared after app so that it is destroyed first, while the application that supplied its
    // backend still exists.
    IslandView view;
    if (!view.Build(app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const char* v = std::getenv("DRILL_BENCH_SHADOW")) {
        const int size = std::atoi(v);
        // Zero, a negative number or text that is not a number turns shadows off, and the map size
        // then keeps its previous value.
        view.rs->Settings().shadows = size > 0;
        if (size > 0) view.rs->Settings().shadowMapSize = size;
    }
    if (const char* v = std::getenv("DRILL_BENCH_STILL_FRAMES")) view.rs->Settings().stillFrames = uint32_t(std::atol(v));
    // Shaders, buffers, first shadow map; the still casters settle into their map.
    for (int i = 0; i < 10 + int(std::min<uint32_t>(view.rs->Settings().stillFrames, 120)); ++i) {
        view.world.Frame(1.0f / 60);
        view.rs->FinishFrame();
    }
    // Drains the warm-up's GPU work; otherwise the first timed iteration would also wait for it.
    view.rs->Backend().WaitIdle();
    for (auto _ : state) {
        view.world.Frame(1.0f / 60);
        view.rs->FinishFrame();
        view.rs->Backend().WaitIdle(); // count the GPU's work, not just the submission
    }
    // DRILL_BENCH_SHOT=file.png keeps the last frame, to see what was measured.
    if (const char* shot = std::getenv("DRILL_BENCH_SHOT")) {
        Image image;
        std::string err;
        // When ReadPixels fails, WritePng is not called and err stays empty, so the message then
        // ends after the colon.
        if (!view.rs->ReadPixels(image) || !WritePng(shot, image, &err)) std::fprintf(stderr, "no picture: %s\n", err.c_str());
    }
    // These counters describe the last frame rendered, not an average over the run.
    const RenderStats& st = view.rs->Stats();
    state.counters["platforms"] = double(view.platforms);
    state.counters["faces_drawn"] = double(st.facesDrawn);
    state.counters["faces_hidden"] = double(st.facesHidden);
    const RenderFrame& frame = view.rs->LastFrame();
    state.counters["shadow_faces"] = double(frame.shadowFaces.size() + frame.stillShadowFaces.size());
    state.counters["moving_casters"] = double(st.movingCasters);
    state.SetLabel(view.rs->Backend().Description());
}
// Wall time is what counts here, because the loop blocks until the GPU is idle. The process-wide
// CPU clock also includes worker threads, where a software driver such as llvmpipe does its
// drawing.
BENCHMARK(BM_RenderIslandView)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
