#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Node.h"

namespace engine {

// What is built anew each frame; the still shadow casters stay.
void RenderFrame::Clear() {
    faces.clear();
    faceBatches.clear();
    shadowFaces.clear();
    meshes.clear();
    meshBatches.clear();
    shadowMeshes.clear();
    shadowBatches.clear();
    transparent.clear();
    transparentBatches.clear();
    textVertices.clear();
    textIndices.clear();
    textBatches.clear();
}

namespace {

constexpr float kQuantum = 64.0f; // box centres are matched on a 1/64 unit grid
constexpr float kOpaqueAlpha = 0.999f; // a see-through material at this alpha or above covers like an opaque one

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool Sphere(const Vec3& c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// llround(v * 64): a float times 64 plus a half is exact in a double below
// 2^29, so truncating it rounds half away from zero as llround does.
int64_t Q(float v) {
    const double d = double(v) * kQuantum;
    if (std::fabs(d) < 536870912.0) return int64_t(d < 0 ? d - 0.5 : d + 0.5);
    return int64_t(std::llround(d));
}

ESceneVariant VariantOf(const GpuInstance& i) { return ESceneVariant(int32_t(i.params.w)); }

// Bit f: face f of the unit box under `model` is seen from behind, so the
// rasteriser would cull it. Its winding follows its two in-plane axes (u, v,
// as in the shaders, cross(u, v) the outward normal of an unmirrored box), so
// a mirrored box is culled as the rasteriser culls it.
uint8_t FacesTurnedAway(const Mat4& model, const Vec3& camPos, const Vec3& camFwd, bool perspective) {
    static constexpr int kAxisU[6] = {1, 2, 2, 0, 0, 1};
    static constexpr int kAxisV[6] = {2, 1, 0, 2, 1, 0};
    uint8_t away = 0;
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        const Vec3 centre = Vec3(model[3]) + Vec3(model[axis]) * ((f & 1) ? -0.5f : 0.5f);
        const Vec3 winding = glm::cross(Vec3(model[kAxisU[f]]), Vec3(model[kAxisV[f]]));
        const Vec3 toEye = perspective ? camPos - centre : -camFwd;
        if (glm::dot(winding, toEye) < 0.0f) away |= uint8_t(1u << f);
    }
    return away;
}

// A float's bits as an unsigned number in the float's own order.
uint32_t OrderedBits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// A signed number's bits as an unsigned number in the same order.
uint32_t OrderedBits(int32_t v) { return uint32_t(v) ^ 0x80000000u; }

// Items by variant, then mesh, in the order they came within one of those
// (sorted as keys with their index, so nothing is allocated), into runs.
void ToBatches(const std::vector<std::pair<int32_t, GpuInstance>>& items, std::vector<GpuInstance>& out,
               std::vector<MeshBatch>& batches, bool sortByMesh, std::vector<std::pair<uint64_t, uint32_t>>& keys) {
    keys.clear();
    for (size_t i = 0; i < items.size(); ++i)
        keys.push_back({sortByMesh ? (uint64_t(OrderedBits(int32_t(items[i].second.params.w))) << 32) |
                                         OrderedBits(items[i].first)
                                   : 0,
                        uint32_t(i)});
    if (sortByMesh) std::sort(keys.begin(), keys.end());
    for (const auto& [key, index] : keys) {
        const auto& [mesh, inst] = items[index];
        const ESceneVariant v = VariantOf(inst);
        if (batches.empty() || batches.back().meshId != mesh || batches.back().variant != v)
            batches.push_back({mesh, uint32_t(out.size()), 0, v});
        out.push_back(inst);
        ++batches.back().count;
    }
}

// The fragment program for a material: only bevelled box faces pay for the
// bevel, only water for the ripples.
ESceneVariant VariantFor(const Material& m, bool bevelledFace) {
    switch (m.shader) {
    case EShader::Unlit: return ESceneVariant::Unlit;
    case EShader::Water: return ESceneVariant::Water;
    case EShader::Fill: return ESceneVariant::Fill;
    default: return bevelledFace && m.bevel > 0 ? ESceneVariant::Bevel : ESceneVariant::Lit;
    }
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// How one material slot of a renderer draws. A fading renderer draws
// see-through whatever its material says; at full alpha (a fade material at
// rest) it covers what lies behind as an opaque one does: drawn with the opaque
// ones it writes depth and blends nothing, and the pixels it hides are never
// shaded. It still casts no shadow and shows no bevel, as when blended.
struct SlotLook {
    bool seeThroughMaterial = false; // casts no shadow, shows no bevel
    float alpha = 1.0f;
    bool seeThrough = false; // blended, back to front
    ESceneVariant variant = ESceneVariant::Lit;
};
SlotLook LookOf(const MeshRenderer& r, const Material& m, size_t slot, float baseAlpha) {
    SlotLook look;
    look.seeThroughMaterial = m.transparent || r.IsFaded();
    if (look.seeThroughMaterial)
        look.alpha = math::Clamp01(baseAlpha * r.ResolvedFloat(MaterialProperty::Alpha, slot));
    look.seeThrough = look.seeThroughMaterial && look.alpha < kOpaqueAlpha;
    look.variant = VariantFor(m, r.mesh.shape == EMeshShape::BevelledBox && !look.seeThroughMaterial);
    return look;
}


// What the shadow pass reads of an instance: its pose and, for a box face,
// which face. The rest is left out, so a still caster whose colour changes
// leaves the still casters' map as it is.
GpuInstance ShadowCaster(const GpuInstance& i) {
    GpuInstance c;
    c.model = i.model;
    c.color = Vec4(0.0f);
    c.emissionFill = Vec4(0.0f);
    c.params = Vec4(i.params.x, 0.0f, 0.0f, 0.0f);
    return c;
}

template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// A casting box's face turned from the sun lies in its own box's shadow, all
// of it: it needs no shadow-map lookup, the dearest part of its pixels.
void InShade(GpuInstance& face) {
    const ESceneVariant v = VariantOf(face);
    if (v == ESceneVariant::Lit) face.params.w = float(int(ESceneVariant::LitInShade));
    if (v == ESceneVariant::Bevel) face.params.w = float(int(ESceneVariant::BevelInShade));
}

} // namespace

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {
    _candidates.reserve(1024);
}

RenderSystem::~RenderSystem() {
    for (WorldText* t : _texts) t->_system = nullptr;
    // Renderers that outlive the system (the world shuts systems down last, so
    // this is rare) must not call back into it.
    for (MeshRenderer* r : _renderers) {
        r->_system = nullptr;
        r->_systemIndex = -1;
    }
}

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    _atlasTextures.clear(); // they went with the old backend
}

void RenderSystem::Register(MeshRenderer& r) {
    if (r._system == this) return;
    r._system = this;
    r._systemIndex = int32_t(_renderers.size());
    r._stillFrames = 0; // one that comes (back) counts as moving until it has stood still a while
    _renderers.push_back(&r);
    _collected.emplace_back();
}

void RenderSystem::Unregister(MeshRenderer& r) {
    if (r._system != this) return;
    const size_t i = size_t(r._systemIndex);
    // The first of two solid boxes in one place is the one that hides faces:
    // a solid box leaving, or moving up into its place, changes which.
    if (_collected[i].inLayout || _collected.back().inLayout) _layoutOrderChanged = true;
    _renderers[i] = _renderers.back();
    _renderers[i]->_systemIndex = int32_t(i);
    _renderers.pop_back();
    _deadSlots += _collected[i].slotCount;
    if (i + 1 < _collected.size()) _collected[i] = std::move(_collected.back());
    _collected.pop_back();
    r._system = nullptr;
    r._systemIndex = -1;
}

void RenderSystem::Register(DirectionalLight& l) {
    if (std::find(_lights.begin(), _lights.end(), &l) == _lights.end()) _lights.push_back(&l);
}
void RenderSystem::Unregister(DirectionalLight& l) { std::erase(_lights, &l); }
void RenderSystem::Register(RenderEnvironment& e) {
    if (std::find(_environments.begin(), _environments.end(), &e) == _environments.end()) _environments.push_back(&e);
}
void RenderSystem::Unregister(RenderEnvironment& e) { std::erase(_environments, &e); }
void RenderSystem::Register(WorldText& t) {
    if (t._system == this) return;
    t._system = this;
    _texts.push_back(&t);
}
void RenderSystem::Unregister(WorldText& t) {
    if (t._system != this) return;
    std::erase(_texts, &t);
    t._system = nullptr;
}

RenderPrograms RenderSystem::ProgramsInUse() const {
    // The same choices as Collect makes, for every renderer wherever it stands.
    RenderPrograms used;
    const bool shadows = _settings.shadows;
    for (const MeshRenderer* r : _renderers) {
        if (!r->IsActiveAndEnabled() || r->mesh.shape == EMeshShape::None) continue;
        for (size_t s = 0; s < std::max<size_t>(1, r->MaterialCount()); ++s) {
            const Material* m = r->EffectiveMaterial(s);
            if (!m) m = &_defaultMaterial;
            const SlotLook look = LookOf(*r, *m, s, r->ResolvedColor(MaterialProperty::BaseColor, s).a);
            const bool casts = shadows && r->castShadows && !look.seeThroughMaterial;
            if (look.seeThrough || !r->mesh.IsBox()) {
                used.meshes |= 1u << int(look.variant);
            } else {
                GpuInstance face;
                face.params.w = float(int(look.variant));
                used.faces |= 1u << int(look.variant);
                if (casts) {
                    InShade(face);
                    used.faces |= 1u << int(VariantOf(face));
                }
            }
            used.shadows = used.shadows || casts;
        }
    }
    for (const WorldText* t : _texts) used.text = used.text || t->IsActiveAndEnabled();
    return used;
}

TextureId RenderSystem::AtlasTexture(const FontAtlas& atlas) {
    auto it = _atlasTextures.find(atlas.id);
    if (it != _atlasTextures.end()) return it->second;
    const uint8_t* pixels = atlas.font ? atlas.font->Coverage(atlas).data() : atlas.coverage.data();
    const TextureId id = _backend->CreateTexture(atlas.width, atlas.height, ETextureFormat::Alpha8, pixels);
    _atlasTextures.emplace(atlas.id, id);
    // The driver has its own copy; headless, the bitmap stays for whoever reads it.
    if (atlas.font && !_backend->IsNull()) atlas.font->ReleaseCoverage(atlas);
    return id;
}

void RenderSystem::CollectText() {
    const Frustum view(_frame.view.projection * _frame.view.view);
    for (WorldText* t : _texts) {
        if (!t->IsActiveAndEnabled()) continue;
        const auto& quads = t->Layout();
        const FontAtlas* atlas = t->Atlas();
        if (quads.empty() || !atlas) continue;
        const Mat4 world = t->GetNode().WorldMatrix();
        const Vec2 lo = t->BoundsMin(), hi = t->BoundsMax();
        const Vec3 centre = Vec3(world * Vec4((lo + hi) * 0.5f, 0, 1));
        const float radius = glm::length(Vec3(world * Vec4(hi - lo, 0, 0))) * 0.5f + 1e-3f;
        if (!view.Sphere(centre, radius)) continue;

        const TextureId tex = AtlasTexture(*atlas);
        if (_frame.textBatches.empty() || _frame.textBatches.back().texture != tex)
            _frame.textBatches.push_back({tex, uint32_t(_frame.textIndices.size()), 0});
        for (const WorldText::Quad& q : quads) {
            const uint32_t base = uint32_t(_frame.textVertices.size());
            const Vec4 c = q.color.ToVec4();
            const Vec2 corners[4] = {{q.min.x, q.max.y}, {q.max.x, q.max.y}, {q.max.x, q.min.y}, {q.min.x, q.min.y}};
            const Vec2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
            for (int k = 0; k < 4; ++k)
                _frame.textVertices.push_back({Vec3(world * Vec4(corners[k], 0, 1)), uvs[k], c});
            for (uint32_t idx : {0u, 1u, 2u, 0u, 2u, 3u}) _frame.textIndices.push_back(base + idx);
            _frame.textBatches.back().indexCount += 6;
            ++_stats.textGlyphs;
        }
    }
}

void RenderSystem::BuildLighting(World& world) {
    RenderLighting& L = _frame.lighting;
    L = RenderLighting{};
    L.time = float(world.GetTime().GameTime());
    L.shadows = _settings.shadows;
    L.shadowMapSize = _settings.shadowMapSize;
    if (!_lights.empty()) {
        const DirectionalLight& light = *_lights.front();
        L.toLight = -glm::normalize(light.GetNode().Forward());
        L.lightColor = Rgb(light.color) * light.intensity;
        L.shadowStrength = light.shadowStrength;
    }
    if (!_environments.empty()) {
        const RenderEnvironment& env = *_environments.front();
        L.skyTop = Rgb(env.skyTop);
        L.skyHorizon = Rgb(env.skyHorizon);
        L.ground = Rgb(env.ground);
        L.ambient = env.ambient;
        L.fogStart = env.fogStart;
        L.fogEnd = env.fogEnd;
    }
}

void RenderSystem::FitShadow() {
    // The shadow map covers what the camera sees up to the shadow distance (the
    // view's pyramid to that depth) as the sun sees it. Its texels keep one size
    // (the shadow distance over the map's width, larger only when the pyramid
    // would not fit) and lie on a grid fixed in the sun's frame, so shadow edges
    // neither crawl nor change sharpness as the camera moves; only the rectangle
    // of the map the pyramid needs, and a margin round it, is drawn. That
    // rectangle stays put while the pyramid moves inside it, so the still
    // casters need not be drawn again when the camera moves a little.
    RenderLighting& L = _frame.lighting;
    const RenderView& view = _frame.view;
    const Vec3 up = std::fabs(L.toLight.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    const Mat4 sunFrame = glm::lookAtLH(Vec3{0, 0, 0}, -L.toLight, up); // rotation only
    const float reach = _settings.shadowDistance;
    const Mat4 invViewProj = glm::inverse(view.projection * view.view);
    Vec3 pyramid[5] = {view.cameraPosition, view.cameraPosition, view.cameraPosition, view.cameraPosition,
                       view.cameraPosition};
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        const Vec4 a = invViewProj * Vec4(corners[k], -1.0f, 1.0f), b = invViewProj * Vec4(corners[k], 1.0f, 1.0f);
        const Vec3 dir = Vec3(b) / b.w - Vec3(a) / a.w;
        const float along = glm::dot(dir, view.cameraForward);
        if (along > 1e-6f) pyramid[k + 1] = view.cameraPosition + dir * (reach / along);
    }
    Vec3 lo{1e30f}, hi{-1e30f};
    for (const Vec3& p : pyramid) {
        const Vec3 q = Vec3(sunFrame * Vec4(p, 1.0f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const int mapSize = std::max(64, L.shadowMapSize);
    const int inner = mapSize - 2; // the outermost texels stay clear: reads beyond the region say "lit"
    // At least this many texels of margin on each side, at most the larger one where the map has room.
    const int minMargin = mapSize / 32, maxMargin = mapSize / 8;
    const int span = inner - 3 - 2 * minMargin; // texels the pyramid may take
    float texel = reach / float(mapSize);
    texel = std::max({texel, (hi.x - lo.x) / float(span), (hi.y - lo.y) / float(span)});
    // Casters stand up to the shadow distance towards the sun from what they shade.
    const float zNear = lo.z - reach, zFar = hi.z + 1.0f;

    ShadowFrame& f = _shadowFrame;
    // The frame's texels may be a little coarser than needed (the pyramid shrank), not finer.
    const bool keep = f.valid && f.toLight == L.toLight && f.mapSize == mapSize && f.texel >= texel * 0.999f &&
                      f.texel <= texel * 1.1f && lo.x >= f.x0 + f.texel && lo.y >= f.y0 + f.texel &&
                      hi.x <= f.x0 + f.texel * float(f.width - 2) && hi.y <= f.y0 + f.texel * float(f.height - 2) &&
                      zNear >= f.zNear && zFar <= f.zFar;
    _shadowFrameMoved = !keep;
    if (!keep) {
        f.valid = true;
        f.toLight = L.toLight;
        f.mapSize = mapSize;
        f.texel = texel;
        const auto marginOf = [&](float extent) {
            const int spare = (span - int(std::ceil(extent / texel))) / 2;
            return minMargin + std::clamp(spare, 0, maxMargin - minMargin);
        };
        const int mx = marginOf(hi.x - lo.x), my = marginOf(hi.y - lo.y);
        f.x0 = (std::floor(lo.x / texel) - 1.0f - float(mx)) * texel;
        f.y0 = (std::floor(lo.y / texel) - 1.0f - float(my)) * texel;
        f.width = std::min(mapSize, int(std::ceil((hi.x - f.x0) / texel)) + 2 + mx);
        f.height = std::min(mapSize, int(std::ceil((hi.y - f.y0) / texel)) + 2 + my);
        const float zMargin = float(std::max(mx, my)) * texel;
        f.zNear = zNear - zMargin;
        f.zFar = zFar + zMargin;
    }
    L.shadowRegion = {f.width, f.height};
    const float side = f.texel * float(mapSize);
    L.shadowViewProjection = glm::orthoLH_NO(f.x0, f.x0 + side, f.y0, f.y0 + side, f.zNear, f.zFar) * sunFrame;
    _shadowCull = glm::orthoLH_NO(f.x0, f.x0 + f.texel * float(f.width), f.y0, f.y0 + f.texel * float(f.height), f.zNear,
                                  f.zFar) *
                  sunFrame;
}

void RenderSystem::BoxTable::Clear(size_t expected) {
    size_t capacity = 64;
    while (capacity < expected * 2) capacity *= 2;
    if (++_generation == 0 || capacity > _slots.size()) {
        // A new size, or the generations wrapped: start from empty slots.
        _slots.assign(std::max(capacity, _slots.size()), Slot{});
        _mask = _slots.size() - 1;
        _generation = 1;
    }
}

void RenderSystem::BoxTable::Insert(const BoxKey& key, uint32_t value) {
    for (size_t i = Home(key);; i = (i + 1) & _mask) {
        Slot& s = _slots[i];
        if (s.generation != _generation) {
            s = {key, value, _generation};
            return;
        }
        if (s.key == key) return;
    }
}

const uint32_t* RenderSystem::BoxTable::Find(const BoxKey& key) const {
    for (size_t i = Home(key);; i = (i + 1) & _mask) {
        const Slot& s = _slots[i];
        if (s.generation != _generation) return nullptr;
        if (s.key == key) return &s.value;
    }
}

void RenderSystem::Probe(Collected& c) {
    static const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    c.farProbes = 0;
    c.probeBits = KeyBits{};
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        // Blocks laid on a grid a little wider than themselves (0.98 on a 1.0
        // pitch) still hide each other: the sliver between them is narrower
        // than a pixel at play distance. Probe the touching spot, then the
        // next 1/8 unit out when that is within 5 % of the size.
        const float size = c.worldSize[axis];
        const float pitch = std::ceil(size * 8.0f - 1e-3f) / 8.0f;
        Vec3 n = c.centre + dirs[f] * size;
        c.nearProbe[f] = {Q(n.x), Q(n.y), Q(n.z)};
        c.probeBits.Add(c.nearProbe[f]);
        if (pitch > size && pitch <= size * 1.05f) {
            n = c.centre + dirs[f] * pitch;
            c.farProbe[f] = {Q(n.x), Q(n.y), Q(n.z)};
            c.farProbes |= uint8_t(1u << f);
            c.probeBits.Add(c.farProbe[f]);
        }
    }
}

uint8_t RenderSystem::HiddenFaces(const Collected& c) const {
    if (!c.inLayout) return 0;
    uint8_t mask = 0;
    for (int f = 0; f < 6; ++f) {
        const uint32_t* found = _solidBoxes.Find(c.nearProbe[f]);
        if (!found && (c.farProbes & (1u << f))) found = _solidBoxes.Find(c.farProbe[f]);
        // The neighbour must cover the whole face.
        if (found && _collected[*found].sizeKey == c.sizeKey) mask |= uint8_t(1u << f);
    }
    return mask;
}

RenderSystem::EChanged RenderSystem::Changed(const Collected& e, const MeshRenderer& r, uint32_t transformVersion) const {
    if (!e.built || !_settings.keepCollected || e.lookVersion != r._lookVersion || !(e.mesh == r.mesh) ||
        e.slotCount != std::max<size_t>(1, r.MaterialCount()))
        return EChanged::Look;
    // The same look version means the same materials in the slots (every way
    // of swapping one counts there), so only the materials themselves are asked.
    const KeptSlot* slots = &_keptSlots[e.firstSlot];
    for (size_t s = 0; s < e.slotCount; ++s) {
        const Material* m = slots[s].material;
        if ((m ? m : &_defaultMaterial)->Version() != slots[s].materialVersion) return EChanged::Look;
    }
    return e.transformVersion != transformVersion ? EChanged::Pose : EChanged::Nothing;
}

void RenderSystem::Build(Collected& e, MeshRenderer& r, uint32_t transformVersion, bool poseOnly) {
    Node& node = r.GetNode();
    e.built = true;
    e.transformVersion = transformVersion;
    e.world = node.WorldMatrix();
    e.centre = node.Position();
    const Vec3 scale = glm::abs(node.LossyScale());
    e.worldSize = scale * glm::abs(r.mesh.size);
    e.radius = 0.5f * glm::length(e.worldSize) + 1e-3f;
    e.litBy = Vec3(0.0f); // towardsLight is worked out when drawn
    e.towardsLight = 0;
    if (!poseOnly) {
        e.lookVersion = r._lookVersion;
        e.mesh = r.mesh;
        e.isBox = r.mesh.IsBox();
    }
    e.axisAligned = e.isBox && std::fabs(node.Rotation().w) > 0.99999f;
    if (poseOnly) {
        // The looks stand; only the matrices move.
        for (uint32_t s = 0; s < e.slotCount; ++s) {
            KeptSlot& slot = _keptSlots[e.firstSlot + s];
            slot.inst.model = !slot.seeThrough && e.isBox ? glm::scale(e.world, r.mesh.size) : e.world;
        }
        return;
    }

    e.solidBox = false;
    if (e.isBox) {
        bool opaque = r.MaterialCount() > 0 && !r.IsFaded();
        for (size_t s = 0; s < r.MaterialCount(); ++s) {
            const Material* m = r.EffectiveMaterial(s);
            if (!m || m->transparent) opaque = false;
        }
        if (r.MaterialCount() == 0) opaque = !r.IsFaded(); // the default material is opaque
        e.solidBox = opaque;
    }

    const MeshData& mesh = _meshes.Get(r._meshId);
    const bool bevelled = r.mesh.shape == EMeshShape::BevelledBox;
    const uint32_t slotCount = uint32_t(std::max<size_t>(1, r.MaterialCount()));
    if (slotCount > e.slotCount) {
        _deadSlots += e.slotCount;
        e.firstSlot = uint32_t(_keptSlots.size());
        _keptSlots.resize(_keptSlots.size() + slotCount);
    } else {
        _deadSlots += e.slotCount - slotCount;
    }
    e.slotCount = slotCount;
    for (size_t s = 0; s < slotCount; ++s) {
        KeptSlot& slot = _keptSlots[e.firstSlot + s];
        slot.material = r.EffectiveMaterial(s);
        const Material* m = slot.material ? slot.material : &_defaultMaterial;
        slot.materialVersion = m->Version();
        GpuInstance& inst = slot.inst;
        const Color base = r.ResolvedColor(MaterialProperty::BaseColor, s);
        const Color emission = r.ResolvedColor(MaterialProperty::Emission, s);
        const SlotLook look = LookOf(r, *m, s, base.a);
        slot.alpha = look.alpha;
        slot.seeThrough = look.seeThrough;
        slot.seeThroughMaterial = look.seeThroughMaterial;
        float fillHeight = 1e9f;
        if (m->shader == EShader::Fill)
            fillHeight = math::Lerp(mesh.boundsMin.y, mesh.boundsMax.y,
                                    math::Clamp01(r.ResolvedFloat(MaterialProperty::Fill, s)));
        inst.color = {base.r, base.g, base.b, look.alpha};
        inst.emissionFill = {emission.r, emission.g, emission.b, fillHeight};
        inst.params = {0, bevelled ? m->bevel : 0.0f, float(int(m->shader)), float(int(look.variant))};
        inst.model = e.world;
        if (!look.seeThrough && e.isBox) {
            // Faces are unit quads; the box's size goes into the matrix.
            inst.model = glm::scale(e.world, r.mesh.size);
            inst.emissionFill.w = m->shader == EShader::Fill
                                      ? math::Lerp(-0.5f, 0.5f, math::Clamp01(r.ResolvedFloat(MaterialProperty::Fill, s)))
                                      : 1e9f;
        }
    }
}

void RenderSystem::PackSlots() {
    std::vector<KeptSlot> packed;
    packed.reserve(_keptSlots.size() - _deadSlots);
    for (Collected& e : _collected) {
        const uint32_t first = uint32_t(packed.size());
        packed.insert(packed.end(), _keptSlots.begin() + e.firstSlot, _keptSlots.begin() + e.firstSlot + e.slotCount);
        e.firstSlot = first;
    }
    _keptSlots.swap(packed);
    _deadSlots = 0;
}

void RenderSystem::Collect(Camera* camera) {
    (void)camera;
    _candidates.clear();
    _stats = RenderStats{};

    const Mat4 viewProj = _frame.view.projection * _frame.view.view;
    const Frustum view(viewProj);
    const Vec3 camPos = _frame.view.cameraPosition;
    const Vec3 camFwd = _frame.view.cameraForward;
    const bool perspective = _frame.view.projection[3][3] == 0.0f;
    const Vec3 toLight = _frame.lighting.toLight;

    // Pass 1: what is drawn, built again where it changed; whether the solid
    // axis-aligned boxes (which hide each other's faces) moved.
    // Every box's hidden faces are worked out again when the order of the solid
    // boxes changed (the first one of a place counts); else only those of
    // boxes that moved and of boxes that look where a box came, went or moved.
    bool allLayout = _layoutOrderChanged || !_settings.keepCollected;
    bool layoutChanged = allLayout;
    _layoutOrderChanged = false;
    KeyBits changedPlaces;
    if (_deadSlots > 256 && _deadSlots * 2 > _keptSlots.size()) PackSlots();
    const size_t count = _renderers.size();
    for (size_t i = 0; i < count; ++i) {
        // The renderers and their nodes lie all over the heap: ask for them a
        // few renderers ahead, so their cache misses overlap.
        if (i + 16 < count) {
            __builtin_prefetch(_renderers[i + 16]);
            __builtin_prefetch(reinterpret_cast<const char*>(_renderers[i + 16]) + 64);
        }
        if (i + 8 < count) __builtin_prefetch(&_renderers[i + 8]->GetNode());
        MeshRenderer* r = _renderers[i];
        Collected& e = _collected[i];
        e.layoutMoved = false;
        if (!r->IsActiveAndEnabled() || r->mesh.shape == EMeshShape::None) {
            if (e.inLayout) {
                layoutChanged = true;
                changedPlaces.Add(e.key);
            }
            e.inLayout = false;
            e.hidden = 0;
            continue;
        }
        Node& node = r->GetNode();
        const uint32_t version = node.TransformVersion();
        if (version != r->_seenTransformVersion) {
            r->_seenTransformVersion = version;
            r->_stillFrames = 0;
        } else if (r->_stillFrames < _settings.stillFrames) {
            ++r->_stillFrames;
        }
        if (r->_meshId < 0 || !(r->_meshIdDesc == r->mesh)) {
            r->_meshId = _meshes.Acquire(r->mesh);
            r->_meshIdDesc = r->mesh;
            r->_stillFrames = 0;
        }
        const EChanged changed = Changed(e, *r, version);
        if (changed != EChanged::Nothing) {
            const bool wasInLayout = e.inLayout;
            const Vec3 oldCentre = e.centre, oldSize = e.worldSize;
            Build(e, *r, version, changed == EChanged::Pose);
            ++_stats.recollected;
            e.inLayout = e.solidBox && e.axisAligned;
            if (e.inLayout != wasInLayout || (e.inLayout && (!(e.centre == oldCentre) || !(e.worldSize == oldSize)))) {
                if (wasInLayout) changedPlaces.Add(e.key);
                if (e.inLayout) {
                    e.key = {Q(e.centre.x), Q(e.centre.y), Q(e.centre.z)};
                    e.sizeKey = {Q(e.worldSize.x), Q(e.worldSize.y), Q(e.worldSize.z)};
                    Probe(e);
                    changedPlaces.Add(e.key);
                }
                e.layoutMoved = true;
                layoutChanged = true;
            }
        } else if (!e.inLayout && e.solidBox && e.axisAligned) {
            e.inLayout = true; // back in the frame, unchanged
            e.layoutMoved = true;
            changedPlaces.Add(e.key);
            layoutChanged = true;
        }
        if (!e.inLayout) e.hidden = 0; // hides nothing, is hidden by nothing
        // What the drawing pass needs of the renderer, so it reads the entries alone.
        e.still = r->_stillFrames >= _settings.stillFrames;
        e.castShadows = r->castShadows;
        e.meshId = r->_meshId;
        _candidates.push_back(uint32_t(i));
    }

    if (layoutChanged) {
        _stats.solidBoxesChanged = true;
        _solidBoxes.Clear(_candidates.size());
        for (uint32_t i : _candidates)
            if (_collected[i].inLayout) _solidBoxes.Insert(_collected[i].key, i);
        for (uint32_t i : _candidates) {
            Collected& e = _collected[i];
            if (e.inLayout && (allLayout || e.layoutMoved || e.probeBits.Meets(changedPlaces))) e.hidden = HiddenFaces(e);
        }
    }

    FitShadow();
    const Frustum shadow(_shadowCull);

    _sortScratch.clear();
    _faceRefs.clear();
    _faceKeys.clear();
    _transparentScratch.clear();
    _shadowScratch.clear();
    _stillShadowScratch.clear();
    _stillFacesScratch.clear();

    for (uint32_t i : _candidates) {
        Collected& c = _collected[i];
        ++_stats.renderers;
        const bool still = c.still;
        const bool inView = view.Sphere(c.centre, c.radius);
        const bool inShadow = _frame.lighting.shadows && c.castShadows && shadow.Sphere(c.centre, c.radius);
        if (!inView) ++_stats.culled;
        if (!inView && !inShadow) continue;

        if (c.isBox && !(c.litBy == toLight)) {
            // Boxes are closed, so their faces turned from the sun alone cast the
            // shadow: half the shadow-map fill, and lit faces cannot shadow themselves.
            c.litBy = toLight;
            c.towardsLight = 0;
            for (int axis = 0; axis < 3; ++axis) {
                const float d = glm::dot(Vec3(c.world[axis]), toLight);
                if (d > 0) c.towardsLight |= uint8_t(1u << (axis * 2));
                if (d < 0) c.towardsLight |= uint8_t(1u << (axis * 2 + 1));
            }
        }
        const uint8_t hidden = c.isBox ? c.hidden : 0;
        for (size_t s = 0; s < c.slotCount; ++s) {
            const KeptSlot& slot = _keptSlots[c.firstSlot + s];
            // Faces the camera sees from behind are culled by the rasteriser
            // after their vertices were shaded: they are left out here instead.
            const uint8_t away = c.isBox && inView && !slot.seeThrough ? FacesTurnedAway(slot.inst.model, camPos, camFwd, perspective) : 0;
            const bool casts = inShadow && !slot.seeThroughMaterial;
            if (slot.seeThrough) {
                if (!inView || slot.alpha <= 0.002f) continue;
                _transparentScratch.push_back({glm::dot(c.centre - camPos, camFwd), {c.meshId, slot.inst}});
                ++_stats.transparentInstances;
            } else if (c.isBox) {
                // A face is drawn from its kept slot when the faces are in
                // order; here it is only noted, with its key: its program and
                // the depth of its box's centre (every face's matrix has it).
                GpuInstance lit = slot.inst, shaded = slot.inst;
                InShade(shaded);
                const uint32_t depth = OrderedBits(glm::dot(Vec3(slot.inst.model[3]) - camPos, camFwd));
                const uint64_t litKey = (uint64_t(uint32_t(int32_t(lit.params.w))) << 32) | depth;
                const uint64_t shadedKey = (uint64_t(uint32_t(int32_t(shaded.params.w))) << 32) | depth;
                for (int f = 0; f < 6; ++f) {
                    if (hidden & (1u << f)) {
                        if (inView && s == 0) ++_stats.facesHidden;
                        continue;
                    }
                    const bool castsFace = casts && !(c.towardsLight & (1u << f));
                    if (inView && (away & (1u << f))) {
                        if (s == 0) ++_stats.facesTurnedAway;
                    } else if (inView) {
                        _faceRefs.push_back({c.firstSlot + uint32_t(s), uint8_t(f), castsFace});
                        _faceKeys.push_back(castsFace ? shadedKey : litKey);
                        ++_stats.facesDrawn;
                    }
                    if (castsFace) {
                        lit.params.x = float(f);
                        (still ? _stillFacesScratch : _frame.shadowFaces).push_back(ShadowCaster(lit));
                    }
                }
            } else {
                if (inView) {
                    _sortScratch.push_back({c.meshId, slot.inst});
                    ++_stats.meshInstances;
                }
                if (casts) (still ? _stillShadowScratch : _shadowScratch).push_back({c.meshId, ShadowCaster(slot.inst)});
            }
        }
    }

    SortFaces();
    for (size_t i = 0; i < _frame.faces.size(); ++i) {
        const ESceneVariant v = VariantOf(_frame.faces[i]);
        if (_frame.faceBatches.empty() || _frame.faceBatches.back().variant != v)
            _frame.faceBatches.push_back({-1, uint32_t(i), 0, v});
        ++_frame.faceBatches.back().count;
    }
    ToBatches(_sortScratch, _frame.meshes, _frame.meshBatches, true, _keyScratch);
    ToBatches(_shadowScratch, _frame.shadowMeshes, _frame.shadowBatches, true, _keyScratch);
    _stillMeshesScratch.clear();
    _stillBatchesScratch.clear();
    ToBatches(_stillShadowScratch, _stillMeshesScratch, _stillBatchesScratch, true, _keyScratch);
    // The still casters' map is drawn again only when what it holds changed.
    const bool changed = _shadowFrameMoved || !SameBytes(_stillFacesScratch, _frame.stillShadowFaces) ||
                         !SameBytes(_stillMeshesScratch, _frame.stillShadowMeshes) ||
                         !SameBytes(_stillBatchesScratch, _frame.stillShadowBatches);
    if (changed) {
        _frame.stillShadowFaces.swap(_stillFacesScratch);
        _frame.stillShadowMeshes.swap(_stillMeshesScratch);
        _frame.stillShadowBatches.swap(_stillBatchesScratch);
        ++_frame.stillShadowVersion;
    }
    _stats.stillCastersChanged = changed;
    _stats.stillCasters = uint32_t(_frame.stillShadowFaces.size() + _frame.stillShadowMeshes.size());
    _stats.movingCasters = uint32_t(_frame.shadowFaces.size() + _frame.shadowMeshes.size());
    // Far first, so nearer see-through surfaces blend over farther ones; in the
    // order they came where two lie at one depth.
    _keyScratch.clear();
    for (size_t i = 0; i < _transparentScratch.size(); ++i)
        _keyScratch.push_back({~OrderedBits(_transparentScratch[i].first + 0.0f), uint32_t(i)}); // -0 lies at 0
    std::sort(_keyScratch.begin(), _keyScratch.end());
    _sortScratch.clear();
    for (const auto& [key, index] : _keyScratch) _sortScratch.push_back(_transparentScratch[index].second);
    ToBatches(_sortScratch, _frame.transparent, _frame.transparentBatches, false, _keyScratch);
}

void RenderSystem::SortFaces() {
    // Near faces first, so the depth test rejects hidden pixels before shading;
    // one run per fragment program. The key is the program, then the depth as
    // ordered bits; the face's place as collected settles ties, so there is one
    // right order, and a face is 112 bytes: the order is worked out on the
    // noted faces, then each is drawn out of its kept slot into place.
    const size_t n = _faceRefs.size();
    const auto before = [&](uint32_t a, uint32_t b) { return _faceKeys[a] != _faceKeys[b] ? _faceKeys[a] < _faceKeys[b] : a < b; };
    // From one frame to the next the order mostly holds, or nearly: start from
    // the last one and mend it by insertion while that stays cheap.
    bool sorted = false;
    if (_settings.keepCollected && _faceOrder.size() == n) {
        size_t moves = 0;
        const size_t budget = 4 * n + 64;
        sorted = true;
        for (size_t i = 1; i < n && sorted; ++i) {
            const uint32_t v = _faceOrder[i];
            size_t j = i;
            for (; j > 0 && before(v, _faceOrder[j - 1]); --j) {
                _faceOrder[j] = _faceOrder[j - 1];
                if (++moves > budget) break;
            }
            _faceOrder[j] = v;
            if (moves > budget) sorted = false;
        }
    }
    if (!sorted) {
        _stats.facesSorted = true;
        _faceOrder.resize(n);
        // The program takes 3 bits and the depth 32: sorted by those in
        // three stable passes of 12, 12 and 11 bits from faces in their
        // collected order, which settles the ties as the index does.
        bool fits = n < (size_t(1) << 29);
        for (size_t i = 0; i < n && fits; ++i) fits = (_faceKeys[i] >> 35) == 0;
        if (!fits) {
            for (size_t i = 0; i < n; ++i) _faceOrder[i] = uint32_t(i);
            std::sort(_faceOrder.begin(), _faceOrder.end(), before);
        } else {
            std::vector<uint64_t>& a = _radixScratch[0];
            std::vector<uint64_t>& b = _radixScratch[1];
            a.resize(n);
            b.resize(n);
            for (size_t i = 0; i < n; ++i) a[i] = (_faceKeys[i] << 29) | uint64_t(i);
            _radixCounts.resize(4096);
            for (int shift : {29, 41, 53}) {
                std::fill(_radixCounts.begin(), _radixCounts.end(), 0u);
                for (uint64_t v : a) ++_radixCounts[(v >> shift) & 4095];
                uint32_t at = 0;
                for (uint32_t& c : _radixCounts) at += std::exchange(c, at);
                for (uint64_t v : a) b[_radixCounts[(v >> shift) & 4095]++] = v;
                a.swap(b);
            }
            for (size_t i = 0; i < n; ++i) _faceOrder[i] = uint32_t(a[i] & ((uint64_t(1) << 29) - 1));
        }
    }
    _frame.faces.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const FaceRef& ref = _faceRefs[_faceOrder[i]];
        GpuInstance& face = _frame.faces.emplace_back(_keptSlots[ref.slot].inst);
        face.params.x = float(ref.face);
        if (ref.inShade) InShade(face);
    }
}

void RenderSystem::FinishFrame() {
    if (!_pendingFinish) return;
    _pendingFinish = false;
    _backend->Finish(_overlay);
    _overlay.Clear();
}

void RenderSystem::Render(World& world) {
    FinishFrame();
    if (!_drawing) {
        // Whatever was painted into the overlay is dropped, never kept frame after frame.
        _overlay.Clear();
        return;
    }
    _frame.Clear();
    Camera* camera = nullptr;
    if (auto* brain = world.FindSystem<CameraBrain>()) camera = brain->MainCamera();

    RenderView& v = _frame.view;
    v.size = _viewport;
    if (camera) {
        camera->SetViewportSize(_viewport);
        v.view = camera->ViewMatrix();
        v.projection = camera->ProjectionMatrix();
        v.cameraPosition = camera->GetNode().Position();
        v.cameraForward = camera->GetNode().Forward();
    } else {
        // No camera yet: a neutral view, so the sky still shows.
        v.cameraPosition = {0, 10, -10};
        v.cameraForward = glm::normalize(Vec3{0, -1, 1});
        v.view = glm::lookAtLH(v.cameraPosition, Vec3{0, 0, 0}, Vec3{0, 1, 0});
        v.projection = glm::perspectiveLH_NO(50.0f * math::Deg2Rad,
                                             float(std::max(1, _viewport.x)) / float(std::max(1, _viewport.y)), 0.3f, 400.0f);
    }
    BuildLighting(world);
    Collect(camera);
    CollectText();
    _backend->Draw(_frame, _meshes);
    _pendingFinish = true;
}

} // namespace engine
