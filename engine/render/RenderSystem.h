#pragma once
// The renderer as seen by the world: collects enabled mesh renderers, the
// light and the environment, culls (view frustum, and box faces hidden by a
// neighbouring box) and hands one frame to the backend in the Render phase.
// With the null backend the same work runs except the drawing, so headless
// runs exercise the same code paths.
//
//   auto& rs = world.AddSystem(std::make_unique<RenderSystem>(), system_order::Renderer);
//   rs.SetBackend(CreateGlRenderBackend(...));   // the application does this
//   TextureId atlas = rs.CreateTexture(512, 512, ETextureFormat::Alpha8, pixels);
//   rs.Overlay().AddImage(atlas, ...);           // UI, every frame
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshShape.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/World.h"

namespace engine {

class Camera;
class DirectionalLight;
struct FontAtlas;
class MeshRenderer;
class RenderEnvironment;
class WorldText;

struct RenderSettings {
    float shadowDistance = 45.0f; // world units around the view that get shadows
    int shadowMapSize = 1024;
    bool shadows = true;
    // Frames a shadow caster must stand still before it joins the cached map of
    // still casters (leaving it again costs one redraw of that map).
    uint32_t stillFrames = 30;
    // What a renderer gives the frame is kept while its pose, mesh, materials,
    // overrides and fade stay as they are, and only what changed is built
    // again. Off: every frame collects every renderer afresh (the same frame,
    // at the full price; tests compare the two).
    bool keepCollected = true;
};

struct RenderStats {
    uint32_t renderers = 0;       // enabled renderers looked at
    uint32_t facesDrawn = 0;      // box faces sent to the main pass
    uint32_t facesHidden = 0;     // box faces skipped because a neighbour covers them
    uint32_t facesTurnedAway = 0; // box faces in view skipped because the camera sees them from behind
    uint32_t textGlyphs = 0;      // world-space glyph quads drawn
    uint32_t meshInstances = 0;   // opaque non-box instances in the main pass
    uint32_t transparentInstances = 0;
    uint32_t culled = 0;          // renderers outside the view
    uint32_t stillCasters = 0;    // shadow-casting instances kept in the still casters' map
    uint32_t movingCasters = 0;   // shadow-casting instances drawn into the shadow map this frame
    bool stillCastersChanged = false; // this frame the still casters' map has to be redrawn
    uint32_t recollected = 0;     // renderers whose instances were built again this frame (the rest were kept)
    bool solidBoxesChanged = false; // the hidden faces were worked out again
    bool facesSorted = false;       // the faces were sorted from scratch (not the last order mended)
};

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(std::unique_ptr<IRenderBackend> backend = nullptr);
    ~RenderSystem() override;

    void OnAdded(World& world) override {
        _world = &world;
        world.SetDrawn(_drawing);
    }
    void Render(World& world) override;
    // Draws the overlay over the rendered view and completes the picture. The
    // application calls it after World::Frame, so UI drawn in any system's
    // Render phase makes it; a frame left unfinished is finished by the next Render.
    void FinishFrame();

    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend& Backend() { return *_backend; }
    bool IsHeadless() const { return _backend->IsNull(); }
    // Off: Render builds no frame at all. Headless runs that nobody looks at
    // (the sim runner) switch it off; tests that inspect the frame leave it on.
    // The world is told (World::IsDrawn), so poses only a picture shows wait too.
    void SetDrawing(bool drawing) {
        _drawing = drawing;
        if (_world) _world->SetDrawn(drawing);
    }
    bool IsDrawing() const { return _drawing; }

    // Drawable size in pixels; the application keeps it current.
    void SetViewportSize(IVec2 size) { _viewport = size; }
    IVec2 ViewportSize() const { return _viewport; }
    RenderSettings& Settings() { return _settings; }

    DrawList& Overlay() { return _overlay; }
    TextureId CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) {
        return _backend->CreateTexture(width, height, format, pixels);
    }
    void UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) {
        _backend->UpdateTexture(id, width, height, pixels);
    }
    void DestroyTexture(TextureId id) { _backend->DestroyTexture(id); }
    // The texture of a font atlas, uploaded on first use and shared by
    // everything that draws text (world text, the UI). Once a drawing backend
    // holds it, the atlas's bitmap is released.
    TextureId AtlasTexture(const FontAtlas& atlas);

    // The last finished frame as pixels (false headless); before the window's
    // Present, which may drop it.
    bool ReadPixels(Image& out) {
        FinishFrame();
        return _backend->ReadPixels(out);
    }
    const RenderStats& Stats() const { return _stats; }
    const RenderFrame& LastFrame() const { return _frame; }
    MeshLibrary& Meshes() { return _meshes; }
    // Drawn where a renderer has no material.
    const Material& DefaultMaterial() const { return _defaultMaterial; }

    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(DirectionalLight& l);
    void Unregister(DirectionalLight& l);
    void Register(RenderEnvironment& e);
    void Unregister(RenderEnvironment& e);
    void Register(WorldText& t);
    void Unregister(WorldText& t);

    // What the enabled renderers and world text would draw with as they stand.
    RenderPrograms ProgramsInUse() const;
    // Has the backend build those programs now: the game calls it while the
    // loading window shows, so the first frames of an island do not stall on
    // the driver compiling shaders.
    void PrepareShaders() { _backend->Prepare(ProgramsInUse()); }

private:
    struct BoxKey {
        int64_t x, y, z;
        bool operator==(const BoxKey&) const = default;
        // Mixes all three coordinates into every bit: the table takes the low bits, signatures the top ones.
        uint64_t Hash() const {
            return (uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^
                   (uint64_t(z) * 0x165667B19E3779F9ull);
        }
    };
    // Solid boxes by their centre: open addressing in one flat array, emptied
    // every frame by a new generation, so filling it allocates nothing.
    class BoxTable {
    public:
        void Clear(size_t expected);
        void Insert(const BoxKey& key, uint32_t value); // the first one of a key stays
        const uint32_t* Find(const BoxKey& key) const;

    private:
        struct Slot {
            BoxKey key{0, 0, 0};
            uint32_t value = 0;
            uint32_t generation = 0; // holds a box of this generation only
        };
        size_t Home(const BoxKey& k) const {
            const uint64_t h = k.Hash();
            return size_t(h ^ (h >> 29)) & _mask;
        }
        std::vector<Slot> _slots;
        size_t _mask = 0;
        uint32_t _generation = 0;
    };
    // A set of box places as bits (a place may share its bit with others).
    struct KeyBits {
        uint64_t bits[4] = {0, 0, 0, 0};
        void Add(const BoxKey& k) {
            const uint32_t b = Bit(k);
            bits[b >> 6] |= uint64_t(1) << (b & 63);
        }
        bool Meets(const KeyBits& o) const {
            return ((bits[0] & o.bits[0]) | (bits[1] & o.bits[1]) | (bits[2] & o.bits[2]) | (bits[3] & o.bits[3])) != 0;
        }
        static uint32_t Bit(const BoxKey& k) { return uint32_t(k.Hash() >> 56); }
    };
    // What one renderer gives the frame, kept while what it was built from
    // stays (see Current); by the renderer's place in _renderers.
    struct KeptSlot {
        const Material* material = nullptr; // the slot's effective material as built (null: none)
        uint32_t materialVersion = 0;
        GpuInstance inst;         // box faces: the face index is filled in when drawn
        float alpha = 1.0f;
        bool seeThrough = false;  // blended, back to front
        bool seeThroughMaterial = false; // casts no shadow
    };
    struct Collected {
        // Read every frame.
        uint32_t firstSlot = 0, slotCount = 0; // in _keptSlots
        int32_t meshId = -1;
        bool still = false;       // this frame: a caster kept in the still casters' map
        bool castShadows = false; // this frame
        bool built = false;
        uint32_t transformVersion = 0;
        uint32_t lookVersion = 0;
        MeshDesc mesh;
        Mat4 world{1.0f};
        Vec3 centre{0};
        Vec3 worldSize{0}; // boxes: edge lengths in world units
        float radius = 0;  // of a sphere round it
        bool isBox = false;
        bool axisAligned = false;
        bool solidBox = false;
        // Among the solid axis-aligned boxes that hide each other's faces, where and how large.
        bool inLayout = false;
        BoxKey key{0, 0, 0}, sizeKey{0, 0, 0};
        // Where it looks for a neighbour on each face: touching, and (bit f of
        // `farProbes`) the next 1/8 unit out; the places as bits of a signature.
        BoxKey nearProbe[6], farProbe[6];
        uint8_t farProbes = 0;
        KeyBits probeBits;
        bool layoutMoved = false; // came, went, moved or resized among them this frame
        uint8_t hidden = 0;       // faces a neighbour covers
        Vec3 litBy{0};            // the sun direction towardsLight was worked out for
        uint8_t towardsLight = 0; // faces turned to the sun
    };

    void BuildLighting(World& world);
    // The shadow map's projection for the view.
    void FitShadow();
    void Collect(Camera* camera);
    // What changed of a renderer since its instances were built: nothing (they
    // are what a fresh collection gives), its pose alone, or its look.
    enum class EChanged { Nothing, Pose, Look };
    EChanged Changed(const Collected& e, const MeshRenderer& r, uint32_t transformVersion) const;
    void Build(Collected& e, MeshRenderer& r, uint32_t transformVersion, bool poseOnly);
    // Where a solid box looks for the neighbours that may hide its faces.
    static void Probe(Collected& e);
    uint8_t HiddenFaces(const Collected& c) const;
    // Near to far within a program; reuses the last frame's order where it still holds.
    void SortFaces();
    void CollectText();

    std::unique_ptr<IRenderBackend> _backend;
    std::vector<MeshRenderer*> _renderers;
    std::vector<Collected> _collected; // by renderer, as _renderers
    // The slots of every kept renderer, a run each, mostly in the renderers'
    // order (so a frame reads them front to back); runs given up are
    // gathered away when they add up.
    std::vector<KeptSlot> _keptSlots;
    size_t _deadSlots = 0;
    void PackSlots();
    bool _layoutOrderChanged = false;  // a solid box left or changed its place in _renderers
    std::vector<DirectionalLight*> _lights;
    std::vector<RenderEnvironment*> _environments;
    std::vector<WorldText*> _texts;
    std::unordered_map<uint64_t, TextureId> _atlasTextures; // font atlas id -> texture
    MeshLibrary _meshes;
    Material _defaultMaterial;
    DrawList _overlay;
    RenderSettings _settings;
    RenderStats _stats;
    RenderFrame _frame;
    bool _drawing = true;
    World* _world = nullptr; // the world that took this system
    IVec2 _viewport{540, 960};
    bool _pendingFinish = false;
    Mat4 _shadowCull{1.0f}; // the part of the shadow map's volume that is drawn
    // Where the shadow map lies in the sun's frame. It is kept while the view's
    // needs stay inside it, so the still casters' map stays valid as the camera
    // moves a little; it moves (and that map is redrawn) when they leave it.
    struct ShadowFrame {
        bool valid = false;
        Vec3 toLight{0};
        int mapSize = 0;
        float texel = 0, x0 = 0, y0 = 0, zNear = 0, zFar = 0;
        int width = 0, height = 0;
    };
    ShadowFrame _shadowFrame;
    bool _shadowFrameMoved = false;

    // Scratch kept between frames so a steady frame does not allocate.
    std::vector<uint32_t> _candidates; // renderers drawn or casting this frame, by index
    // The frame's box faces as collected: which kept slot, which face, and
    // whether it takes the shaded program; their keys (program, depth) beside.
    struct FaceRef {
        uint32_t slot;
        uint8_t face;
        bool inShade;
    };
    std::vector<FaceRef> _faceRefs;
    std::vector<uint64_t> _faceKeys;
    BoxTable _solidBoxes;
    std::vector<std::pair<int32_t, GpuInstance>> _sortScratch;
    std::vector<uint32_t> _faceOrder; // faces as collected, in drawing order
    std::vector<uint64_t> _radixScratch[2];
    std::vector<uint32_t> _radixCounts;
    std::vector<std::pair<uint64_t, uint32_t>> _keyScratch;
    std::vector<std::pair<float, std::pair<int32_t, GpuInstance>>> _transparentScratch;
    std::vector<std::pair<int32_t, GpuInstance>> _shadowScratch, _stillShadowScratch;
    std::vector<GpuInstance> _stillFacesScratch, _stillMeshesScratch;
    std::vector<MeshBatch> _stillBatchesScratch;
};

} // namespace engine
