#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowReach.h"

namespace engine {

namespace {

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A program is compiled on first use: every one costs the driver memory (a
// software rasteriser keeps its compiled code and more), and a scene uses only
// some of the variants.
struct Program {
    GLuint id = 0;
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    std::string defines;
    bool failed = false; // compiling it failed once; it is not tried again
    uint32_t uniformsFrame = 0; // the frame whose scene uniforms it holds
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        return locations[name] = glGetUniformLocation(id, name);
    }
};

class GlRenderBackend final : public IRenderBackend {
public:
    explicit GlRenderBackend(const GlBackendOptions& o) : _options(o) {}
    ~GlRenderBackend() override;

    bool Init(std::string& error);
    void Draw(const RenderFrame& frame, const MeshLibrary& meshes) override;
    void Finish(const DrawList& overlay) override;
    bool ReadPixels(Image& out) override;
    TextureId CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) override;
    void UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) override;
    void DestroyTexture(TextureId id) override;
    std::string Description() const override { return _description; }
    void Prepare(const RenderPrograms& programs) override;
    void WaitIdle() override { glFinish(); }

private:
    // Every mesh lives in one vertex and one index buffer (its indices counted
    // from the start of the vertex buffer), so a run of mesh draws binds them
    // once and each draw only names where its indices start.
    struct GpuMesh {
        bool uploaded = false;
        GLsizei indexCount = 0;
        size_t firstIndex = 0;
    };
    struct Texture {
        GLuint id = 0;
        ETextureFormat format = ETextureFormat::Rgba8;
    };

    // Compiles and links the program from its own sources and defines.
    bool BuildProgram(Program& p, std::string& error);
    // Compiles the program on first use; false (logged once) when that fails.
    bool Ready(Program& p);
    void EnsureTargets(IVec2 size);
    void EnsureShadowMap(int size);
    // Casters into a shadow map (cleared first with `clear`), inside the frame's shadow region.
    void DrawCasters(GLuint fbo, const std::vector<GpuInstance>& faces, const std::vector<GpuInstance>& meshInstances,
                     const std::vector<MeshBatch>& batches, bool clear, const RenderFrame& frame, const MeshLibrary& meshes);
    void EnsureMesh(const MeshLibrary& meshes, int32_t id);
    void UploadInstances(const std::vector<GpuInstance>& instances);
    void BindInstanceAttributes(size_t firstInstance);
    // Instances [first, first + count) of what is bound, by the bound indices from byte `indexOffset`.
    void DrawInstanced(GLenum indexType, GLsizei indexCount, size_t indexOffset, size_t first, size_t count);
    void DrawFaces(size_t first, size_t count);
    void DrawFaceBatches(const std::vector<MeshBatch>& batches, const RenderFrame& frame);
    void DrawBatches(const MeshBatch* begin, const MeshBatch* end, const MeshLibrary& meshes);
    // Draws with the batches' own fragment programs (uniforms set on first use in a frame).
    void DrawVariantBatches(const std::vector<MeshBatch>& batches, const MeshLibrary& meshes, const RenderFrame& frame);
    // The program that draws a variant on box faces or on meshes.
    Program& SceneProgram(bool faces, ESceneVariant variant);
    bool UseScene(bool faces, ESceneVariant variant, const RenderFrame& frame);
    void SetSceneUniforms(Program& p, const RenderFrame& frame);
    // The mesh instances and batches with every run of a variant that reads the
    // shadow map split in two: those a caster may shade, then those in the sun,
    // drawn by the variant without the lookup (blended ones keep their order).
    void SplitBySun(const std::vector<GpuInstance>& instances, const std::vector<MeshBatch>& batches, bool keepOrder,
                    const MeshLibrary& meshes, std::vector<GpuInstance>& out, std::vector<MeshBatch>& outBatches);
    void DrawOverlay(const DrawList& list, IVec2 size);
    void DrawText(const RenderFrame& frame);

    GlBackendOptions _options;
    std::string _description;
    Program _meshProgram[kSceneVariantCount], _faceProgram[kSceneVariantCount];
    Program _shadow, _sky, _overlay, _text; // one shadow program casts faces and meshes
    uint32_t _frameIndex = 0;
    GLuint _vao = 0;
    GLuint _quadVbo = 0, _quadIbo = 0;
    GLuint _instanceVbo = 0;
    size_t _instanceCapacity = 0;
    // With base instances (GL 4.2) the instance attributes are pointed at the
    // buffer once per upload and each draw names its first instance; without,
    // every draw points them again. Anything else that sets attributes 2..8
    // clears `_instanceAttributesSet`.
    bool _baseInstance = false;
    bool _instanceAttributesSet = false;
    GLuint _overlayVbo = 0, _overlayIbo = 0;
    GLuint _textVbo = 0, _textIbo = 0;
    std::vector<GpuMesh> _meshes;
    GLuint _meshVbo = 0, _meshIbo = 0;
    size_t _meshVboBytes = 0, _meshIboBytes = 0;      // their capacity
    size_t _meshVertexCount = 0, _meshIndexCount = 0; // in use
    std::vector<uint32_t> _indexScratch;

    IVec2 _targetSize{0, 0}; // of our own targets
    IVec2 _frameSize{0, 0};  // of the last frame drawn
    int _maxSamples = -1;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLuint _resolveFbo = 0, _resolveColor = 0;
    GLuint _sceneFbo = 0; // where the frame is drawn: the multisampled target, the picture itself or the window
    bool _windowHasDepth = false; // the window's framebuffer can take the frame directly
    bool _direct = false;         // the last frame went straight into the window (read it before the swap)
    int _shadowSize = 0;
    bool _shadowMapClear = false; // holds no casters (shadows off reads as lit everywhere)
    GLuint _shadowFbo = 0, _shadowTex = 0;
    // The still casters alone, redrawn only when the frame's still version changes;
    // each frame the moving casters are drawn over a copy of it.
    GLuint _stillFbo = 0, _stillTex = 0;
    uint64_t _stillVersion = ~uint64_t(0);
    GLuint _shadowLookup = 0; // the map the scene reads this frame
    SunlitReceivers _sun; // where this frame's casters can shade
    std::vector<GpuInstance> _meshInstances, _transparent; // this frame's meshes, split by the sun
    std::vector<MeshBatch> _meshBatches, _transparentBatches;
    std::vector<uint8_t> _inSun;
    // The map of all casters holds the still casters' map of `_shadowHolds`
    // everywhere but inside `_movedTexels`, where last frame's moving casters
    // were drawn: only that much is copied back before this frame's are drawn.
    uint64_t _shadowHolds = ~uint64_t(0);
    glm::ivec4 _movedTexels{0, 0, 0, 0}; // x0, y0, x1, y1

    std::unordered_map<TextureId, Texture> _textures;
    TextureId _nextTexture = 1;
    GLuint _whiteTexture = 0;
    bool _hasFrame = false;
};

GlRenderBackend::~GlRenderBackend() {
    glDeleteBuffers(1, &_meshVbo);
    glDeleteBuffers(1, &_meshIbo);
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &_whiteTexture);
    for (int v = 0; v < kSceneVariantCount; ++v) {
        glDeleteProgram(_meshProgram[v].id);
        glDeleteProgram(_faceProgram[v].id);
    }
    for (Program* p : {&_shadow, &_sky, &_overlay, &_text}) glDeleteProgram(p->id);
    GLuint buffers[] = {_quadVbo, _quadIbo, _instanceVbo, _overlayVbo, _overlayIbo, _textVbo, _textIbo};
    glDeleteBuffers(7, buffers);
    glDeleteVertexArrays(1, &_vao);
    glDeleteFramebuffers(1, &_msaaFbo);
    glDeleteFramebuffers(1, &_resolveFbo);
    glDeleteFramebuffers(1, &_shadowFbo);
    glDeleteFramebuffers(1, &_stillFbo);
    glDeleteTextures(1, &_stillTex);
    glDeleteRenderbuffers(1, &_msaaColor);
    glDeleteRenderbuffers(1, &_msaaDepth);
    glDeleteTextures(1, &_resolveColor);
    glDeleteTextures(1, &_shadowTex);
}

bool GlRenderBackend::BuildProgram(Program& p, std::string& error) {
    const std::string header = _options.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                             : "#version 330 core\n";
    std::string err;
    GLuint v = Compile(GL_VERTEX_SHADER, header + p.defines + p.vertex, err);
    if (!v) {
        error = "vertex shader: " + err;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + p.defines + p.fragment, err);
    if (!f) {
        glDeleteShader(v);
        error = "fragment shader: " + err;
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    return true;
}

bool GlRenderBackend::Init(std::string& error) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _description = std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
    _baseInstance = _options.baseInstances && !_options.gles &&
                    (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance"));
    // A software rasteriser pays for every sample; it would spend half the frame
    // budget on multisampling alone, so it draws single-sampled.
    if (_description.find("llvmpipe") != std::string::npos || _description.find("softpipe") != std::string::npos)
        _options.msaaSamples = 0;
    if (_options.windowPixels) {
        GLint depthBits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        while (glGetError() != GL_NO_ERROR) {
        }
        _windowHasDepth = depthBits >= 16;
    }
    static const char* const variantDefines[kSceneVariantCount] = {
        "#define LIT 1\n",  "#define BEVEL 1\n", "#define UNLIT 1\n", "#define WATER 1\n", "#define FILL 1\n",
        "#define LIT 1\n#define IN_SHADE 1\n", "#define BEVEL 1\n#define IN_SHADE 1\n",
        "#define LIT 1\n#define IN_SUN 1\n",   "#define BEVEL 1\n#define IN_SUN 1\n",
        "#define WATER 1\n#define IN_SUN 1\n", "#define FILL 1\n#define IN_SUN 1\n"};
    auto source = [](Program& p, const char* vs, const char* fs, std::string defines) {
        p.vertex = vs;
        p.fragment = fs;
        p.defines = std::move(defines);
    };
    // Every slot gets its sources; programs are built only when SceneProgram
    // hands them out, which it never does for the meshes' unlit, fill and
    // in-shade slots nor for the faces' lit-in-shade one (see there).
    for (int v = 0; v < kSceneVariantCount; ++v) {
        source(_meshProgram[v], gl_shaders::kSceneVertex, gl_shaders::kSceneFragment, variantDefines[v]);
        // Unlit and fill fragments are the same on faces and meshes: one program draws both.
        const bool either = v == int(ESceneVariant::Unlit) || v == int(ESceneVariant::Fill);
        source(_faceProgram[v], gl_shaders::kSceneVertex, gl_shaders::kSceneFragment,
               std::string(either ? "#define EITHER_SHAPE 1\n" : "#define FACES 1\n") + variantDefines[v]);
    }
    source(_shadow, gl_shaders::kSceneVertex, gl_shaders::kShadowFragment, "#define SHADOW_PASS 1\n");
    source(_sky, gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "");
    source(_overlay, gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment, "");
    source(_text, gl_shaders::kTextVertex, gl_shaders::kTextFragment, "");
    // What every frame draws, and the commonest scene program (so a driver that
    // cannot compile the scene's shaders says so when the renderer starts).
    for (Program* p : {&_sky, &_overlay, &_faceProgram[int(ESceneVariant::Lit)]})
        if (!BuildProgram(*p, error)) return false;

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    glGenBuffers(1, &_quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &_quadIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glGenBuffers(1, &_instanceVbo);
    glGenBuffers(1, &_overlayVbo);
    glGenBuffers(1, &_overlayIbo);
    glGenBuffers(1, &_textVbo);
    glGenBuffers(1, &_textIbo);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

void GlRenderBackend::EnsureTargets(IVec2 size) {
    if (_maxSamples < 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        _maxSamples = maxSamples;
    }
    const int samples = std::min(std::max(0, _options.msaaSamples), _maxSamples);
    _direct = samples == 0 && _windowHasDepth && _options.windowPixels() == size;
    if (_direct) {
        _sceneFbo = 0;
        return;
    }
    if (size == _targetSize && _sceneFbo != 0) return;
    _targetSize = size;
    if (!_msaaFbo) {
        glGenFramebuffers(1, &_msaaFbo);
        glGenRenderbuffers(1, &_msaaColor);
        glGenRenderbuffers(1, &_msaaDepth);
        glGenFramebuffers(1, &_resolveFbo);
        glGenTextures(1, &_resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);

    glBindTexture(GL_TEXTURE_2D, _resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolveColor, 0);
    // Single-sampled: draw straight into the picture, one full-screen copy fewer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, samples == 0 ? _msaaDepth : 0);
    _sceneFbo = samples == 0 ? _resolveFbo : _msaaFbo;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render target is incomplete; the picture will be empty");
}

void GlRenderBackend::EnsureShadowMap(int size) {
    if (size == _shadowSize) return;
    _shadowSize = size;
    _shadowMapClear = false;
    _stillVersion = ~uint64_t(0);
    _shadowHolds = ~uint64_t(0);
    if (!_shadowFbo) {
        glGenFramebuffers(1, &_shadowFbo);
        glGenTextures(1, &_shadowTex);
        glGenFramebuffers(1, &_stillFbo);
        glGenTextures(1, &_stillTex);
    }
    for (auto [fbo, tex] : {std::pair{_shadowFbo, _shadowTex}, std::pair{_stillFbo, _stillTex}}) {
        glBindTexture(GL_TEXTURE_2D, tex);
        // 16 bits span the light's depth range to about a millimetre, at half the memory traffic.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    _shadowLookup = _shadowTex;
}

void GlRenderBackend::DrawCasters(GLuint fbo, const std::vector<GpuInstance>& faces, const std::vector<GpuInstance>& meshInstances,
                                  const std::vector<MeshBatch>& batches, bool clear, const RenderFrame& frame,
                                  const MeshLibrary& meshes) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDepthMask(GL_TRUE);
    if (clear) {
        glDisable(GL_SCISSOR_TEST);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The outermost texels stay clear: clamped reads beyond the map then say "lit".
    glEnable(GL_SCISSOR_TEST);
    const IVec2 region = glm::clamp(frame.lighting.shadowRegion, IVec2{2, 2}, IVec2{_shadowSize, _shadowSize});
    glScissor(1, 1, region.x - 2, region.y - 2);
    // Both sides cast, so thin planes and open meshes shadow too.
    glDisable(GL_CULL_FACE);
    if ((!faces.empty() || !meshInstances.empty()) && Ready(_shadow)) {
        SetSceneUniforms(_shadow, frame);
        if (!faces.empty()) {
            glUniform1i(_shadow.Loc("uFaces"), 1);
            UploadInstances(faces);
            DrawFaces(0, faces.size());
        }
        if (!meshInstances.empty()) {
            glUniform1i(_shadow.Loc("uFaces"), 0);
            UploadInstances(meshInstances);
            DrawBatches(batches.data(), batches.data() + batches.size(), meshes);
        }
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

namespace {
// Makes `buffer` hold at least `needed` bytes, keeping its first `used` (it may become a new buffer).
void GrowBuffer(GLuint& buffer, size_t used, size_t needed, size_t& capacity) {
    if (needed <= capacity && buffer) return;
    const size_t grown = std::max({needed, capacity * 2, size_t(64 * 1024)});
    GLuint bigger = 0;
    glGenBuffers(1, &bigger);
    glBindBuffer(GL_COPY_WRITE_BUFFER, bigger);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(grown), nullptr, GL_STATIC_DRAW);
    if (buffer && used) {
        glBindBuffer(GL_COPY_READ_BUFFER, buffer);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, GLsizeiptr(used));
    }
    glDeleteBuffers(1, &buffer);
    buffer = bigger;
    capacity = grown;
}
} // namespace

void GlRenderBackend::EnsureMesh(const MeshLibrary& meshes, int32_t id) {
    if (size_t(id) < _meshes.size() && _meshes[size_t(id)].uploaded) return;
    if (size_t(id) >= _meshes.size()) _meshes.resize(size_t(id) + 1);
    const MeshData& data = meshes.Get(id);
    GpuMesh& m = _meshes[size_t(id)];
    m.uploaded = true;
    m.indexCount = GLsizei(data.indices.size());
    m.firstIndex = _meshIndexCount;
    if (data.vertices.empty() || data.indices.empty()) {
        m.indexCount = 0;
        return;
    }
    const size_t vertexBytes = sizeof(MeshVertex), indexBytes = sizeof(uint32_t);
    GrowBuffer(_meshVbo, _meshVertexCount * vertexBytes,
               (_meshVertexCount + data.vertices.size()) * vertexBytes, _meshVboBytes);
    GrowBuffer(_meshIbo, _meshIndexCount * indexBytes,
               (_meshIndexCount + data.indices.size()) * indexBytes, _meshIboBytes);
    glBindBuffer(GL_ARRAY_BUFFER, _meshVbo);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(_meshVertexCount * vertexBytes),
                    GLsizeiptr(data.vertices.size() * vertexBytes), data.vertices.data());
    _indexScratch.resize(data.indices.size());
    for (size_t i = 0; i < data.indices.size(); ++i) _indexScratch[i] = data.indices[i] + uint32_t(_meshVertexCount);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _meshIbo);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(_meshIndexCount * indexBytes),
                    GLsizeiptr(_indexScratch.size() * indexBytes), _indexScratch.data());
    _meshVertexCount += data.vertices.size();
    _meshIndexCount += data.indices.size();
}

void GlRenderBackend::UploadInstances(const std::vector<GpuInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const size_t bytes = instances.size() * sizeof(GpuInstance);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the last frame.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
    _instanceAttributesSet = false;
}

void GlRenderBackend::BindInstanceAttributes(size_t first) {
    if (_baseInstance && _instanceAttributesSet) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const GLsizei stride = sizeof(GpuInstance);
    const size_t base = _baseInstance ? 0 : first * sizeof(GpuInstance);
    for (int i = 0; i < 7; ++i) {
        const GLuint loc = GLuint(2 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + size_t(i) * 16));
        glVertexAttribDivisor(loc, 1);
    }
    _instanceAttributesSet = _baseInstance;
}

void GlRenderBackend::DrawInstanced(GLenum indexType, GLsizei indexCount, size_t indexOffset, size_t first,
                                    size_t count) {
    const void* indices = reinterpret_cast<const void*>(indexOffset);
    if (_baseInstance)
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indexCount, indexType, indices, GLsizei(count), GLuint(first));
    else
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, indexType, indices, GLsizei(count));
}

void GlRenderBackend::DrawFaces(size_t first, size_t count) {
    if (!count) return;
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, 0, 1, 0);
    BindInstanceAttributes(first);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    DrawInstanced(GL_UNSIGNED_SHORT, 6, 0, first, count);
}

void GlRenderBackend::DrawBatches(const MeshBatch* begin, const MeshBatch* end, const MeshLibrary& meshes) {
    // New meshes first: an upload may move the shared buffers.
    for (const MeshBatch* it = begin; it != end; ++it) EnsureMesh(meshes, it->meshId);
    if (!_meshVbo) return;
    glBindBuffer(GL_ARRAY_BUFFER, _meshVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(12));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _meshIbo);
    for (const MeshBatch* it = begin; it != end; ++it) {
        const MeshBatch& b = *it;
        const GpuMesh& m = _meshes[size_t(b.meshId)];
        if (!m.indexCount) continue;
        BindInstanceAttributes(b.first);
        DrawInstanced(GL_UNSIGNED_INT, m.indexCount, m.firstIndex * sizeof(uint32_t), b.first, b.count);
    }
}

bool GlRenderBackend::Ready(Program& p) {
    if (p.id) return true;
    if (p.failed) return false;
    std::string error;
    if (!BuildProgram(p, error)) {
        Log::Error("A shader of the renderer did not compile; what it draws is left out: " + error);
        glDeleteProgram(p.id);
        p.id = 0;
        p.failed = true;
        return false;
    }
    return true;
}

Program& GlRenderBackend::SceneProgram(bool faces, ESceneVariant variant) {
    int v = std::clamp(int(variant), 0, kSceneVariantCount - 1);
    // Lit faces in shade are one colour all over: the unlit program draws them.
    if (faces && variant == ESceneVariant::LitInShade) v = int(ESceneVariant::Unlit);
    if (v == int(ESceneVariant::Unlit) || v == int(ESceneVariant::Fill)) return _faceProgram[v]; // either shape
    return faces ? _faceProgram[v] : _meshProgram[v];
}

void GlRenderBackend::Prepare(const RenderPrograms& used) {
    // Meshes the shadow cannot reach are drawn by the sunlit twins: build those too.
    for (int v = 0; v < kSceneVariantCount; ++v) {
        if (used.faces & (1u << v)) Ready(SceneProgram(true, ESceneVariant(v)));
        if (used.meshes & (1u << v)) {
            Ready(SceneProgram(false, ESceneVariant(v)));
            Ready(SceneProgram(false, SunlitVariant(ESceneVariant(v))));
        }
    }
    if (used.shadows) Ready(_shadow);
    if (used.text) Ready(_text);
}

bool GlRenderBackend::UseScene(bool faces, ESceneVariant variant, const RenderFrame& frame) {
    Program& p = SceneProgram(faces, variant);
    if (!Ready(p)) return false;
    if (p.uniformsFrame != _frameIndex) {
        SetSceneUniforms(p, frame);
        p.uniformsFrame = _frameIndex;
    } else {
        glUseProgram(p.id);
    }
    if (const GLint either = p.Loc("uFaces"); either >= 0) glUniform1i(either, faces ? 1 : 0);
    return true;
}

void GlRenderBackend::DrawFaceBatches(const std::vector<MeshBatch>& batches, const RenderFrame& frame) {
    // Bevelled faces first: they are the blocks of the ground and what stands on
    // it, in front of most plain lit faces (the cliffs under the ground, walls
    // behind), so the depth test then spares the hidden pixels their shading.
    const auto bevelled = [](ESceneVariant v) { return v == ESceneVariant::Bevel || v == ESceneVariant::BevelInShade; };
    for (const bool first : {true, false})
        for (const MeshBatch& b : batches)
            if (bevelled(b.variant) == first && UseScene(true, b.variant, frame)) DrawFaces(b.first, b.count);
}

void GlRenderBackend::DrawVariantBatches(const std::vector<MeshBatch>& batches, const MeshLibrary& meshes,
                                         const RenderFrame& frame) {
    size_t i = 0;
    while (i < batches.size()) {
        size_t j = i;
        while (j < batches.size() && batches[j].variant == batches[i].variant) ++j;
        if (UseScene(false, batches[i].variant, frame)) DrawBatches(batches.data() + i, batches.data() + j, meshes);
        i = j;
    }
}

void GlRenderBackend::SetSceneUniforms(Program& p, const RenderFrame& frame) {
    const RenderLighting& L = frame.lighting;
    const Mat4 viewProj = frame.view.projection * frame.view.view;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(p.Loc("uShadowViewProj"), 1, GL_FALSE, &L.shadowViewProjection[0][0]);
    glUniform3fv(p.Loc("uToLight"), 1, &L.toLight.x);
    glUniform3fv(p.Loc("uLightColor"), 1, &L.lightColor.x);
    glUniform3fv(p.Loc("uSkyTop"), 1, &L.skyTop.x);
    glUniform3fv(p.Loc("uSkyHorizon"), 1, &L.skyHorizon.x);
    glUniform3fv(p.Loc("uGround"), 1, &L.ground.x);
    glUniform3fv(p.Loc("uCameraPos"), 1, &frame.view.cameraPosition.x);
    glUniform3fv(p.Loc("uCameraForward"), 1, &frame.view.cameraForward.x);
    glUniform1f(p.Loc("uAmbient"), L.ambient);
    glUniform1f(p.Loc("uShadowStrength"), L.shadowStrength);
    glUniform1f(p.Loc("uTime"), L.time);
    glUniform2f(p.Loc("uFog"), L.fogStart, L.fogEnd);
    glUniform1i(p.Loc("uShadowMap"), 0);
}

void GlRenderBackend::Draw(const RenderFrame& frame, const MeshLibrary& meshes) {
    const IVec2 size = glm::max(frame.view.size, IVec2{1, 1});
    ++_frameIndex;
    glBindVertexArray(_vao);
    glFrontFace(GL_CW); // meshes wind clockwise seen from outside
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // ---- Shadow map ----
    // The still casters are drawn into a map of their own only when they (or the
    // map's place) changed; a frame copies that map and draws the casters that
    // move over it, or reads it as it is when nothing moves.
    const RenderLighting& L = frame.lighting;
    EnsureShadowMap(L.shadowMapSize);
    if (!L.shadows) {
        if (!_shadowMapClear) {
            glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            glClear(GL_DEPTH_BUFFER_BIT);
            _shadowMapClear = true;
            _shadowHolds = ~uint64_t(0);
        }
        _shadowLookup = _shadowTex;
        _stillVersion = ~uint64_t(0);
    } else {
        if (frame.stillShadowVersion != _stillVersion) {
            DrawCasters(_stillFbo, frame.stillShadowFaces, frame.stillShadowMeshes, frame.stillShadowBatches, true, frame,
                        meshes);
            _stillVersion = frame.stillShadowVersion;
        }
        if (frame.shadowFaces.empty() && frame.shadowMeshes.empty()) {
            _shadowLookup = _stillTex;
        } else {
            // The copy runs on the driver's thread ahead of the frame: copy back only
            // where last frame's moving casters were, unless the still map changed since.
            const glm::ivec4 all{0, 0, _shadowSize, _shadowSize};
            const glm::ivec4 r = _shadowHolds == _stillVersion ? _movedTexels : all;
            if (r.z > r.x && r.w > r.y) {
                glDisable(GL_SCISSOR_TEST);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, _stillFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _shadowFbo);
                glBlitFramebuffer(r.x, r.y, r.z, r.w, r.x, r.y, r.z, r.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            }
            DrawCasters(_shadowFbo, frame.shadowFaces, frame.shadowMeshes, frame.shadowBatches, false, frame, meshes);
            _shadowHolds = _stillVersion;
            _shadowLookup = _shadowTex;
        }
        _shadowMapClear = false;
    }

    // ---- Main view ----
    EnsureTargets(size);
    _frameSize = size;
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // No colour clear: the sky, drawn at the far plane, covers every pixel the scene leaves.
    glClear(GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _shadowLookup);

    UploadInstances(frame.faces);
    DrawFaceBatches(frame.faceBatches, frame);
    _sun.Begin(frame, meshes);
    if (L.shadows && !(frame.shadowFaces.empty() && frame.shadowMeshes.empty())) {
        // Where this frame's moving casters went into the map, which the next
        // frame copies back from the still casters' map: their footprints, two
        // texels spare each side for the rasteriser's rounding.
        Vec2 lo, hi;
        const auto texel = [&](float t) { return std::clamp(int(std::floor(t)), 0, _shadowSize); };
        _movedTexels = _sun.MovingCastersCover(lo, hi)
                           ? glm::ivec4(texel(lo.x - 2.0f), texel(lo.y - 2.0f), texel(hi.x + 3.0f), texel(hi.y + 3.0f))
                           : glm::ivec4(0);
    }
    SplitBySun(frame.meshes, frame.meshBatches, false, meshes, _meshInstances, _meshBatches);
    UploadInstances(_meshInstances);
    DrawVariantBatches(_meshBatches, meshes, frame);

    // Sky after the opaque geometry, at the far plane: only uncovered pixels pay for it.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(_sky.id);
    const Mat4 invViewProj = glm::inverse(frame.view.projection * frame.view.view);
    glUniformMatrix4fv(_sky.Loc("uInvViewProj"), 1, GL_FALSE, &invViewProj[0][0]);
    glUniform3fv(_sky.Loc("uCameraPos"), 1, &frame.view.cameraPosition.x);
    glUniform3fv(_sky.Loc("uSkyTop"), 1, &L.skyTop.x);
    glUniform3fv(_sky.Loc("uSkyHorizon"), 1, &L.skyHorizon.x);
    glUniform3fv(_sky.Loc("uToLight"), 1, &L.toLight.x);
    glUniform3fv(_sky.Loc("uLightColor"), 1, &L.lightColor.x);
    for (GLuint a = 0; a < 9; ++a) glDisableVertexAttribArray(a);
    _instanceAttributesSet = false;
    // The screen triangle winds the other way from meshes: culled, it left last frame's pixels
    // wherever the scene draws nothing.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);

    glDepthMask(GL_TRUE);

    if (!frame.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        SplitBySun(frame.transparent, frame.transparentBatches, true, meshes, _transparent, _transparentBatches);
        UploadInstances(_transparent);
        DrawVariantBatches(_transparentBatches, meshes, frame);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (!frame.textBatches.empty() && Ready(_text)) DrawText(frame);

}

void GlRenderBackend::SplitBySun(const std::vector<GpuInstance>& instances, const std::vector<MeshBatch>& batches,
                                 bool keepOrder, const MeshLibrary& meshes, std::vector<GpuInstance>& out,
                                 std::vector<MeshBatch>& outBatches) {
    out.clear();
    outBatches.clear();
    const auto push = [&](const GpuInstance& instance, int32_t meshId, ESceneVariant variant) {
        if (outBatches.empty() || outBatches.back().meshId != meshId || outBatches.back().variant != variant)
            outBatches.push_back({meshId, uint32_t(out.size()), 0, variant});
        out.push_back(instance);
        out.back().params.w = float(int(variant));
        ++outBatches.back().count;
    };
    _inSun.resize(instances.size());
    size_t i = 0;
    while (i < batches.size()) {
        size_t j = i;
        const ESceneVariant v = batches[i].variant, sun = SunlitVariant(v);
        while (j < batches.size() && batches[j].variant == v) ++j;
        for (size_t k = i; k < j; ++k) {
            const MeshBatch& b = batches[k];
            const MeshData& mesh = meshes.Get(b.meshId);
            for (uint32_t n = b.first; n < b.first + b.count; ++n)
                _inSun[n] = uint8_t(sun != v && _sun.MeshInSun(instances[n], mesh));
        }
        // Opaque: those that read the map first, as they came; blended: in their order.
        for (int pass = 0; pass < (keepOrder ? 1 : 2); ++pass)
            for (size_t k = i; k < j; ++k)
                for (uint32_t n = batches[k].first; n < batches[k].first + batches[k].count; ++n)
                    if (keepOrder || _inSun[n] == pass) push(instances[n], batches[k].meshId, _inSun[n] ? sun : v);
        i = j;
    }
}

void GlRenderBackend::Finish(const DrawList& overlay) {
    const IVec2 size = _frameSize;
    if (size.x <= 0) return;
    glBindVertexArray(_vao);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
    glViewport(0, 0, size.x, size.y);
    if (!overlay.Empty()) DrawOverlay(overlay, size);
    _hasFrame = true;
    if (_direct) return; // already in the window

    // Resolve into our own single-sample picture (screenshots read it), then show it.
    if (_sceneFbo != _resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::DrawText(const RenderFrame& frame) {
    // Blended over everything opaque, depth-tested but not written, seen from both sides.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(_text.id);
    const Mat4 viewProj = frame.view.projection * frame.view.view;
    glUniformMatrix4fv(_text.Loc("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3fv(_text.Loc("uCameraPos"), 1, &frame.view.cameraPosition.x);
    glUniform3fv(_text.Loc("uCameraForward"), 1, &frame.view.cameraForward.x);
    glUniform3fv(_text.Loc("uSkyHorizon"), 1, &frame.lighting.skyHorizon.x);
    glUniform2f(_text.Loc("uFog"), frame.lighting.fogStart, frame.lighting.fogEnd);
    glUniform1i(_text.Loc("uTexture"), 0);
    for (GLuint a = 0; a < 9; ++a) {
        glDisableVertexAttribArray(a);
        glVertexAttribDivisor(a, 0);
    }
    _instanceAttributesSet = false;
    glBindBuffer(GL_ARRAY_BUFFER, _textVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.textVertices.size() * sizeof(WorldTextVertex)),
                 frame.textVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _textIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(frame.textIndices.size() * sizeof(uint32_t)),
                 frame.textIndices.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(WorldTextVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WorldTextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WorldTextVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(WorldTextVertex, color)));
    glActiveTexture(GL_TEXTURE0);
    for (const WorldTextBatch& b : frame.textBatches) {
        auto it = _textures.find(b.texture);
        if (it == _textures.end() || !b.indexCount) continue;
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(b.firstIndex) * sizeof(uint32_t)));
    }
    for (GLuint a = 2; a < 9; ++a) glVertexAttribDivisor(a, 1);
    glBindTexture(GL_TEXTURE_2D, _shadowLookup);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawOverlay(const DrawList& list, IVec2 size) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_overlay.id);
    glUniform2f(_overlay.Loc("uScreen"), float(size.x), float(size.y));
    glUniform1i(_overlay.Loc("uTexture"), 0);
    for (GLuint a = 0; a < 9; ++a) {
        glDisableVertexAttribArray(a);
        glVertexAttribDivisor(a, 0);
    }
    _instanceAttributesSet = false;
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.Vertices().size() * sizeof(DrawVertex)), list.Vertices().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.Indices().size() * sizeof(uint32_t)), list.Indices().data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<const void*>(16));
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand& cmd : list.Commands()) {
        auto it = _textures.find(cmd.texture);
        glBindTexture(GL_TEXTURE_2D, it != _textures.end() ? it->second.id : _whiteTexture);
        if (cmd.clip.z >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(cmd.clip.x), GLint(float(size.y) - cmd.clip.y - cmd.clip.w), GLsizei(cmd.clip.z),
                      GLsizei(cmd.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    for (GLuint a = 2; a < 9; ++a) glVertexAttribDivisor(a, 1);
}

bool GlRenderBackend::ReadPixels(Image& out) {
    if (!_hasFrame) return false;
    out.width = _frameSize.x;
    out.height = _frameSize.y;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // A frame drawn straight into the window sits in its back buffer until the swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _direct ? 0 : _resolveFbo);
    if (_direct) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom one.
    const size_t row = size_t(out.width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < out.height / 2; ++y) {
        uint8_t* a = &out.rgba[size_t(y) * row];
        uint8_t* b = &out.rgba[size_t(out.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

TextureId GlRenderBackend::CreateTexture(int width, int height, ETextureFormat format, const uint8_t* pixels) {
    Texture t;
    t.format = format;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == ETextureFormat::Alpha8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Read as white with the stored value as alpha.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const TextureId id = _nextTexture++;
    _textures[id] = t;
    return id;
}

void GlRenderBackend::UpdateTexture(TextureId id, int width, int height, const uint8_t* pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (it->second.format == ETextureFormat::Alpha8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GlRenderBackend::DestroyTexture(TextureId id) {
    auto it = _textures.find(id);
    if (it == _textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    _textures.erase(it);
}

} // namespace

std::unique_ptr<IRenderBackend> CreateGlRenderBackend(const GlBackendOptions& options, std::string* error) {
    auto backend = std::make_unique<GlRenderBackend>(options);
    std::string err;
    if (!backend->Init(err)) {
        if (error) *error = err;
        return nullptr;
    }
    return backend;
}

} // namespace engine
