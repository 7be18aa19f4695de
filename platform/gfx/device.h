#pragma once
// The one drawing device of the program, on an OpenGL 3.3 core context. It keeps the fixed-function
// state model the drawing code expects (render states, two texture stages, transforms, lights,
// material, viewport) and applies it lazily at each draw through our shader program.
//
// Frames are drawn into an off-screen frame of the back-buffer size that Present copies to the
// surface's window and keeps for read-back. Depth writes are off by default, the depth test is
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
    // Copies the kept frame to the surface's window (when it has one) and shows it.
    bool Present();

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

    // The kept frame, top row first, one 0xAARRGGBB value a pixel; alpha is always 0xFF.
    bool ReadFrame(std::vector<Color>* pixels) const;
    Color ReadPixel(int x, int y) const;

    DeviceCounters Counters() const { return counters_; }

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
    void SetInitialStates();
    bool StrideHoldsFormat(uint32_t stride) const;
    bool PrepareDraw(uint32_t stride, uint32_t byteOffset, uint32_t buffer);
    void ApplyFixedState();
    void ApplyTransforms();
    void ApplyLights();
    void ApplyMaterial();
    void ApplyStages();
    void ApplySamplers(int stage);
    void BindVertexLayout(uint32_t buffer, uint32_t stride, uint32_t byteOffset);

    struct Uniforms {
        int pretransformed, viewport, depthRange, pixelOffset, worldView, projection, normalMatrix;
        int lighting, normalize, localViewer, hasAttribute, materialSource, material, power, globalAmbient;
        int lightCount, lights, texCoordIndex;
        int texture0, texture1, stageColor, stageAlpha, textureFactor, specularEnable, alphaTest, alphaFunc,
            alphaRef;
    };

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
    uint32_t program_ = 0, vertexArray_ = 0, userBuffer_ = 0;
    uint32_t userBufferSize_ = 0;
    std::array<uint32_t, kStages> samplers_{};
    Uniforms u_{};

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

    uint32_t dirty_ = kDirtyAll;
    // The vertex layout last given to GL, so repeated draws from one buffer set nothing.
    uint32_t boundLayoutBuffer_ = ~0u, boundLayoutStride_ = 0, boundLayoutOffset_ = 0, boundLayoutFormat_ = ~0u;
    uint32_t boundIndexBuffer_ = ~0u;
    uint32_t drawnFormat_ = ~0u;
    DeviceCounters counters_;

    // What GL was last given, so re-applying the same states costs no GL calls.
    struct MaterialUniforms {
        int32_t flags[3];
        int32_t sources[4];
        float colors[16];
        float power;
        float ambient[4];
    };
    struct StageUniforms {
        int32_t color[8];
        int32_t alpha[8];
        int32_t texCoord[2];
        float factor[4];
        int32_t flags[3];
        float alphaRef;
    };
    MaterialUniforms lastMaterial_{};
    StageUniforms lastStages_{};
    std::array<uint32_t, 8> lastFixed_{};
    std::array<uint32_t, kStages> boundTextures_{};
    bool fixedApplied_ = false, materialUploaded_ = false, stagesUploaded_ = false, frameBound_ = false;
};

}  // namespace gfx
