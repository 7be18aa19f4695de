#pragma once
// The one drawing device of the program, on an OpenGL 3.3 core context. It keeps the fixed-function
// state model the drawing code expects (render states, two texture stages, transforms, lights,
// material, viewport) and applies it lazily at each draw through a program generated for the states
// that change the shading path (see shader_key.h); the rest reach the program as uniform values.
//
// On a window whose drawable has the back buffer's size, frames are drawn straight into the window's
// back buffer; while frames are kept (the default) Present copies it into the device's kept frame before
// the swap, so read-back and PresentAgain see the last frame; a frame presented without keeping lets the
// kept frame's memory go until a frame is kept again. Otherwise (no window, as on the headless surface, or
// a drawable of another size) frames are drawn into the kept frame itself, which Present copies to the
// window when there is one. Depth writes are off by default, the depth test is
// less-or-equal, clockwise faces are front faces, and Clear always clears what it is asked to,
// whatever the write masks.
//
// Objects the device creates must be destroyed on the thread that has the context current; an object
// that outlives its device is harmless (it no longer touches GL).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device_link.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/gl_surface.h"
#include "platform/gfx/gpu_buffer.h"
#include "platform/gfx/shader_cache.h"
#include "platform/gfx/shader_source.h"
#include "platform/gfx/texture.h"

namespace gfx {

struct DeviceCaps {
    bool hardwareTransformAndLight = true;
    bool pureDevice = false;
    bool canRenderWindowed = true;
    bool cubeMap = false;
    bool projectedTexCoords = true;
    bool dotProduct3 = true;
    bool blendTextureAlpha = true;
    bool bumpEnvMap = false;
    uint32_t maxTextureSize = 4096;
    uint32_t maxActiveLights = 8;
    uint32_t textureStages = 2;
};

// Counts of the work the device did since the last BeginScene, for benchmarks and tests.
struct DeviceCounters {
    uint32_t drawCalls = 0;
    uint32_t primitives = 0;
    uint64_t uploadedBytes = 0;  // bytes of dynamic buffers and caller memory given to GL for draws
};

class Device {
public:
    static constexpr int kStages = 2;
    static constexpr int kLightSlots = 16;

    // Makes the surface current and builds the device with a back buffer of the given size (a size of
    // 0 takes the surface's). Null with a reason in *error when the context lacks what we need.
    static std::unique_ptr<Device> Create(GlSurface& surface, int width, int height, std::string* error);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool MakeCurrent();

    // New back buffer of the given size; every state returns to its initial value and the viewport
    // covers the new buffer. Objects of both pools survive. False for a size below 1x1.
    bool Reset(int width, int height);
    int BackBufferWidth() const { return width_; }
    int BackBufferHeight() const { return height_; }
    // Default-pool textures and buffers now alive; the reset protocol releases them all first.
    int DefaultPoolObjectCount() const { return link_->defaultPoolObjects; }

    const DeviceCaps& Caps() const { return caps_; }
    static bool IsTextureFormatSupported(Format format);

    void SetRenderState(RenderState state, uint32_t value);
    template <typename E>
    void SetRenderState(RenderState state, E value) { SetRenderState(state, ToValue(value)); }
    uint32_t GetRenderState(RenderState state) const { return renderStates_[size_t(state)]; }

    void SetTextureStageState(int stage, StageState state, uint32_t value);
    template <typename E>
    void SetTextureStageState(int stage, StageState state, E value) {
        SetTextureStageState(stage, state, ToValue(value));
    }
    uint32_t GetTextureStageState(int stage, StageState state) const;

    void SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const;

    void SetTransform(TransformKind kind, const Matrix& matrix);
    const Matrix& GetTransform(TransformKind kind) const { return transforms_[size_t(kind)]; }

    // The viewport is clipped to the back buffer; an empty one is refused.
    bool SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return viewport_; }
    // The screen-space positions (pre-transformed vertices) that land inside the viewport, a little in
    // from its edges: a triangle within them needs no clipping, which a software rasteriser does slowly.
    struct ScreenArea {
        float left, top, right, bottom;
    };
    ScreenArea ScreenSpaceInterior() const;

    bool SetLight(int index, const Light& light);
    bool GetLight(int index, Light* light) const;
    bool LightEnable(int index, bool enable);
    bool IsLightEnabled(int index) const;

    void SetMaterial(const Material& material);
    const Material& GetMaterial() const { return material_; }

    // Clears the viewport's rectangle of the chosen buffers (clear:: flags).
    bool Clear(uint32_t flags, Color color, float z, uint32_t stencil);
    bool BeginScene();
    bool EndScene();
    // Scenes begun since the device was made: tells one frame from the next.
    uint64_t ScenesBegun() const { return scenesBegun_; }
    bool InScene() const { return inScene_; }
    // Shows the frame drawn since the last present and keeps it.
    bool Present();
    // Frames presented since the device was made.
    uint64_t FramesPresented() const { return framesPresented_; }
    // Shows the kept frame again without drawing anything (a window's paint); false when no frame is
    // kept, as before the first present, after a reset and after presenting with frames not kept.
    bool PresentAgain();
    // Whether Present keeps the frames drawn into a window (the copy costs about a third of an empty
    // frame on a software rasteriser); frames drawn off-screen are always kept.
    void KeepFrames(bool keep) { keepFrames_ = keep; }
    // Lets the kept copy of a frame drawn into the window go (its memory too), as presenting without
    // keeping does; a frame drawn off-screen stays, being the only one.
    void LetKeptFrameGo();

    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, Format format,
                                           Pool pool);
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t bytes, uint32_t usageFlags, uint32_t format,
                                                     Pool pool);
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t bytes, uint32_t usageFlags, IndexFormat format,
                                                   Pool pool);

    // The vertex format (vertex_format:: flags) of the next draws.
    void SetVertexFormat(uint32_t format);
    uint32_t GetVertexFormat() const { return vertexFormat_; }
    void SetStreamSource(VertexBuffer* buffer, uint32_t stride);
    void SetIndices(IndexBuffer* buffer, uint32_t baseVertex);

    bool DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    bool DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount);
    // Draws vertices from caller memory; the stream source is cleared afterwards.
    bool DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // A triangle list from caller memory (copied at once) that the device may hold back and draw together
    // with the next ones given this way under the same states and stride: text is hundreds of small
    // quads, and a software rasteriser pays for every draw. Held triangles are drawn before anything
    // changes a state, draws otherwise, clears, ends the scene, presents, reads the frame or changes a
    // texture's texels, so the picture is the one the separate draws give. The stream source is cleared.
    bool DrawTrianglesJoined(uint32_t triangleCount, const void* vertices, uint32_t stride);
    // Draws the triangles DrawTrianglesJoined holds, if any.
    void DrawJoined();

    // Draws from here to EndDrawIntoTexture go into level 0 of `target`, an A8R8G8B8 texture, under a
    // viewport over the whole texture; the frame is left as it is. The texture's alpha is written: an
    // unblended draw writes the source alpha, a blended one adds the source's coverage (source alpha +
    // destination alpha x (1 - source alpha)) whatever the colour's factors. Layers blended as usual into a
    // texture cleared to 0 thus leave the colour they add to what lies under them and their coverage, and
    // the texture laid over the frame with the factors One and InvSrcAlpha gives what drawing the layers
    // on the frame gives (to the rounding of 8-bit channels). False, and nothing changes, for another
    // format or while already drawing into a texture.
    bool BeginDrawIntoTexture(Texture* target);
    // Back to the frame, with the viewport it had.
    void EndDrawIntoTexture();
    // Copies a rectangle of the texture being drawn into, at (x, y) in screen-space pixels (rows from the
    // top), to (toX, toY) in level 0 of another texture. A software rasteriser finishes all its queued
    // work before a draw that samples a texture it has drawn into, so a texture drawn once and shown
    // every frame is best drawn elsewhere and copied. False when not drawing into a texture, or for a
    // rectangle outside either.
    struct TexelRect {
        uint32_t x, y, width, height;
    };
    bool CopyTargetRect(const TexelRect& from, Texture* destination, uint32_t toX, uint32_t toY);
    bool DrawsIntoTexture() const { return target_ != nullptr; }

    // The frame being drawn, or the kept frame between frames (false, and pixels of 0, when the last
    // frame went to a window without being kept): top row first, one 0xAARRGGBB value a pixel; alpha is always 0xFF.
    bool ReadFrame(std::vector<Color>* pixels) const;
    // Whether ReadFrame has a frame to read now.
    bool HasFrameToRead() const { return !FrameLost(); }
    Color ReadPixel(int x, int y) const;

    DeviceCounters Counters() const { return counters_; }
    // Shader programs kept and compiled so far (each shading path costs one compile, once).
    size_t ShaderProgramCount() const { return shaders_.Size(); }
    uint64_t ShaderCompileCount() const { return shaders_.Compiled(); }
    // Whether the frame now being drawn goes straight into the window's back buffer.
    bool DrawsIntoWindow() const { return frameBound_ && drawToWindow_; }
    // Whether the kept frame has its own depth buffer, which only frames drawn into it need.
    bool KeptFrameHasDepth() const { return depthBuffer_ != 0; }
    // Whether the device holds a frame of its own beside the window's back buffer: always without a
    // window; with one, only while a frame is kept or drawn off-screen (a window of another size).
    bool HoldsKeptFrame() const { return colorBuffer_ != 0; }

    // Whether the current stage set-up can be drawn in one pass: always, for the two stages we offer.
    bool ValidateDevice(uint32_t* passes) const {
        if (passes) *passes = 1;
        return true;
    }

    // Called by textures and buffers on destruction.
    void ForgetTexture(const Texture* texture);
    void ForgetBuffer(const GpuBuffer* buffer);

private:
    Device(GlSurface& surface);
    bool Init(int width, int height, std::string* error);
    bool BuildFrame(int width, int height);
    bool GiveFrameColour();
    void ReleaseKeptFrame();
    void GiveFrameDepth();
    void SetInitialStates();
    bool StrideHoldsFormat(uint32_t stride) const;
    void BindTarget();
    void BindFrame();
    // The size of what draws go into: the back buffer, or the texture drawn into.
    uint32_t TargetWidth() const { return target_ ? target_->Width() : uint32_t(width_); }
    uint32_t TargetHeight() const { return target_ ? target_->Height() : uint32_t(height_); }
    uint32_t ReadSource() const;
    bool FrameLost() const;
    void CopyFrame(uint32_t from, uint32_t to, Size fromSize, Size toSize);
    bool PrepareDraw(uint32_t stride, uint32_t byteOffset, uint32_t buffer);
    void ApplyFixedState();
    void ApplyTransforms();
    void ApplyLights();
    void ApplyMaterial();
    void ApplyStages();
    void ApplySamplers(int stage);
    ShaderKey MakeShaderKey() const;
    bool UseProgramFor(const ShaderKey& key);
    void UploadUniforms(ShaderProgram& program);
    void BindVertexLayout(uint32_t buffer, uint32_t stride, uint32_t byteOffset);
    bool DrawFromMemory(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // Every entry point that draws, reads the frame or changes what held triangles depend on and the
    // state comparison does not cover (transforms, lights, viewport, texels) calls this first.
    void DrawHeld() {
        if (!joined_.empty()) DrawJoined();
    }
    // Screen-space triangles are neither transformed nor lit: moving the camera or an object's world
    // matrix between two labels keeps them together.
    void DrawHeldUnlessScreenSpace() {
        if (!joined_.empty() && !(held_.vertexFormat & vertex_format::PositionRhw)) DrawJoined();
    }
    struct StateSet;
    StateSet CurrentStates() const;
    bool HoldsCurrentStates() const;
    void LoadStates(const StateSet& states);

    enum Dirty : uint32_t {
        kDirtyFixed = 1,
        kDirtyTransforms = 2,
        kDirtyLights = 4,
        kDirtyMaterial = 8,
        kDirtyStages = 16,
        kDirtySamplers = 32,
        kDirtyTextures = 64,
        kDirtyViewport = 128,
        kDirtyAll = 255,
    };

    GlSurface& surface_;
    DeviceLinkPtr link_;
    DeviceCaps caps_;
    int width_ = 0, height_ = 0;
    uint32_t frameBuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    uint32_t vertexArray_ = 0, userBuffer_ = 0;
    // Caller-memory draws append to this ring and give it fresh storage when it is full.
    uint32_t userBufferSize_ = 0, userBufferHead_ = 0;
    std::array<uint32_t, kStages> samplers_{};
    ShaderCache shaders_;
    ShaderProgram* program_ = nullptr;
    ShaderKey programKey_;

    std::array<uint32_t, size_t(RenderState::Count)> renderStates_{};
    std::array<std::array<uint32_t, size_t(StageState::Count)>, kStages> stageStates_{};
    std::array<Texture*, kStages> textures_{};
    std::array<Matrix, size_t(TransformKind::Count)> transforms_{};
    Viewport viewport_;
    std::array<Light, kLightSlots> lights_{};
    std::array<bool, kLightSlots> lightSet_{};
    std::array<bool, kLightSlots> lightEnabled_{};
    Material material_;

    uint32_t vertexFormat_ = 0;
    VertexBuffer* stream_ = nullptr;
    uint32_t streamStride_ = 0;
    IndexBuffer* indices_ = nullptr;
    uint32_t baseVertex_ = 0;
    bool inScene_ = false;
    uint64_t scenesBegun_ = 0;
    uint64_t framesPresented_ = 0;

    uint32_t dirty_ = kDirtyAll;
    // The vertex layout last given to GL, so repeated draws from one buffer set nothing.
    uint32_t boundLayoutBuffer_ = ~0u, boundLayoutStride_ = 0, boundLayoutOffset_ = 0, boundLayoutFormat_ = ~0u;
    uint32_t boundIndexBuffer_ = ~0u;
    uint32_t drawnFormat_ = ~0u;
    DeviceCounters counters_;
    // The triangles DrawTrianglesJoined holds back, their stride and the states they were given under.
    // Setting a state draws nothing: the states are compared when triangles are added or drawn, so states
    // set and set back between two texts (the standard states, then the text's own) keep them together.
    struct StateSet {
        std::array<uint32_t, size_t(RenderState::Count)> renderStates{};
        std::array<std::array<uint32_t, size_t(StageState::Count)>, kStages> stageStates{};
        std::array<Texture*, kStages> textures{};
        Material material;
        uint32_t vertexFormat = 0;
    };
    std::vector<uint8_t> joined_;
    uint32_t joinedStride_ = 0;
    StateSet held_;

    // The uniform values of the states, each group with a version that moves when its values change;
    // a program is given a group again only when its version is behind.
    struct UniformValues {
        float worldView[16], projection[16], normal[9], viewport[4], depthRange[2], pixelOffset[2];
        float lights[ShaderKey::kMaxLights * kLightVec4s * 4];
        float material[16], power, globalAmbient[4];
        float textureFactor[4], alphaRef;
    };
    UniformValues values_{};
    int lightCount_ = 0;
    std::array<uint8_t, ShaderKey::kMaxLights> lightTypes_{};
    std::array<uint64_t, kUniformGroups> versions_{};
    uint64_t nextVersion_ = 1;

    // The texture drawn into, its framebuffer, and the frame's viewport while it is drawn into.
    Texture* target_ = nullptr;
    uint32_t textureFrameBuffer_ = 0;
    Viewport frameViewport_;

    std::array<uint32_t, 9> lastFixed_{};
    std::array<uint32_t, kStages> boundTextures_{};
    bool fixedApplied_ = false, frameBound_ = false;
    // Where this frame is drawn (see the top of the file) and whether the kept frame holds a frame to show.
    bool drawToWindow_ = false, keptValid_ = false, keepFrames_ = true;
};

}  // namespace gfx
