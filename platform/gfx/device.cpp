// The GL device: what the drawing code of the program asks of its display device, on one OpenGL 3.3
// core context. The file runs in this order:
//   Creation, the frame buffer and reset           Create, Init, BuildFrame, SetInitialStates, Reset
//   States as the caller sets them                 SetRenderState, SetTextureStageState, SetTransform,
//                                                  SetViewport, SetLight, LightEnable, SetMaterial
//   Clearing, scenes, drawing into textures        Clear, BeginScene, EndScene, BeginDrawIntoTexture,
//     and presenting                               CopyTargetRect, CopyFrame, Present, PresentAgain
//   Streams, and objects the device must forget    SetVertexFormat, SetStreamSource, SetIndices, Forget...
//   Applying the set states to GL before a draw    ApplyFixedState, ApplyTransforms, ApplyLights, ...
//   Choosing and feeding the shader program        MakeShaderKey, UseProgramFor, UploadUniforms, ApplySamplers
//   Vertex layouts and drawing                     BindVertexLayout, PrepareDraw, DrawPrimitive, DrawJoined,
//                                                  DrawFromMemory
//   Saved state sets                               CurrentStates, HoldsCurrentStates, LoadStates
//   Reading the frame back                         ReadFrame, ReadPixel
#include "platform/gfx/device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gl_api.h"

namespace gfx {

namespace {

// The render state arrives as a raw word, so it can hold a value outside the enum; such a value
// compares as GL_ALWAYS and lets the pixel through.
GLenum GlCompare(uint32_t func) {
    switch (CompareFunc(func)) {
        case CompareFunc::Never: return GL_NEVER;
        case CompareFunc::Less: return GL_LESS;
        case CompareFunc::Equal: return GL_EQUAL;
        case CompareFunc::LessEqual: return GL_LEQUAL;
        case CompareFunc::Greater: return GL_GREATER;
        case CompareFunc::NotEqual: return GL_NOTEQUAL;
        case CompareFunc::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// A factor outside the enum is taken as GL_ONE, for source and destination alike.
GLenum GlBlend(uint32_t factor) {
    switch (BlendFactor(factor)) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestAlpha: return GL_DST_ALPHA;
        case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DestColor: return GL_DST_COLOR;
        case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

// Color is packed as 0xAARRGGBB and the floats come out in the order red, green, blue, alpha:
// 0x80FF0000 gives 1, 0, 0 and about 0.502.
void ToFloat4(Color c, float out[4]) {
    out[0] = float((c >> 16) & 0xFF) / 255.0f;
    out[1] = float((c >> 8) & 0xFF) / 255.0f;
    out[2] = float(c & 0xFF) / 255.0f;
    out[3] = float((c >> 24) & 0xFF) / 255.0f;
}

void Put(float* out, const ColorValue& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// p * M for a row vector with w = 1, and for a direction (w = 0).
Float3 TransformPoint(const Float3& p, const Matrix& m) {
    const Vec3 r = TransformCoord({p.x, p.y, p.z}, m);
    return {r.x, r.y, r.z};
}
Float3 TransformDirection(const Float3& p, const Matrix& m) {
    const Vec3 r = TransformNormal({p.x, p.y, p.z}, m);
    return {r.x, r.y, r.z};
}

// In 64 bits: a count that wrapped around 32 bits would pass every size check as a small one.
uint64_t VertexCount(PrimitiveType type, uint32_t primitives) {
    const uint64_t n = primitives;
    // Four triangles take 12 vertices as a list but 6 as a strip or a fan, where each triangle
    // after the first adds one vertex.
    switch (type) {
        case PrimitiveType::PointList: return n;
        case PrimitiveType::LineList: return n * 2;
        case PrimitiveType::LineStrip: return n + 1;
        case PrimitiveType::TriangleList: return n * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan: return n + 2;
    }
    // Reached by a value outside the enum. The draw calls turn such values away with
    // ValidPrimitive before they count.
    return 0;
}

// The most vertices one GL draw call takes (its count is a GLsizei).
constexpr uint64_t kMaxDrawVertices = 0x7FFFFFFF;
// What DrawTrianglesJoined holds at most before it draws: a screen full of text.
constexpr uint64_t kMaxJoinedBytes = 4u << 20;

// The range must already be known to lie inside the buffer, as DrawIndexedPrimitive makes sure
// before it calls. The indices are copied out with memcpy, so the bytes need no particular
// alignment. The cost grows with the count, since every index in the range is read at each call.
uint32_t HighestIndex(const IndexBuffer& indices, uint32_t first, uint32_t count) {
    const uint8_t* p = indices.Contents();
    uint32_t highest = 0;
    if (indices.GetIndexFormat() == IndexFormat::Index16) {
        for (uint32_t i = first; i < first + count; ++i) {
            uint16_t v;
            std::memcpy(&v, p + size_t(i) * 2, 2);
            highest = std::max<uint32_t>(highest, v);
        }
    } else {
        for (uint32_t i = first; i < first + count; ++i) {
            uint32_t v;
            std::memcpy(&v, p + size_t(i) * 4, 4);
            highest = std::max(highest, v);
        }
    }
    return highest;
}

GLenum GlPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList: return GL_POINTS;
        case PrimitiveType::LineList: return GL_LINES;
        case PrimitiveType::LineStrip: return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// The enum may have been cast from any number. The test relies on PointList being the lowest and
// TriangleFan the highest of an unbroken run of values.
bool ValidPrimitive(PrimitiveType type) {
    return uint32_t(type) >= uint32_t(PrimitiveType::PointList) && uint32_t(type) <= uint32_t(PrimitiveType::TriangleFan);
}

}  // namespace

// --- Creation, the frame buffer and reset ---------------------------------------------------------

uint32_t VertexSize(uint32_t format) {
    // The sizes here must follow the layout that BindVertexLayout describes to GL. A
    // pre-transformed position with a diffuse colour and one texture set takes 16 + 4 + 8 = 28
    // bytes; a plain position with a normal and two sets takes 12 + 12 + 16 = 40. A format with no
    // position has size 0, which StrideHoldsFormat reads as not drawable.
    uint32_t size = 0;
    if (format & vertex_format::PositionRhw) size = 16;
    else if (format & vertex_format::Position) size = 12;
    else return 0;
    if (format & vertex_format::Normal) size += 12;
    if (format & vertex_format::Diffuse) size += 4;
    if (format & vertex_format::Specular) size += 4;
    size += 8 * ((format & vertex_format::TexCountMask) >> vertex_format::TexCountShift);
    return size;
}

// The link is handed to the textures and buffers this device creates. Its device pointer is set in
// Init and cleared in the destructor, so a holder that outlives the device finds null there rather
// than a dangling pointer.
Device::Device(GlSurface& surface) : surface_(surface), link_(std::make_shared<DeviceLink>()) {}

// The context is made current first because everything after it, Init and the clean-up of a failed
// device included, makes GL calls. A width or height of zero or less makes both come from the
// surface. When Init fails the half-built device is destroyed on return, so its destructor has to
// cope with names that were never made.
std::unique_ptr<Device> Device::Create(GlSurface& surface, int width, int height, std::string* error) {
    if (!surface.MakeCurrent()) {
        if (error) *error = "the surface's GL context cannot be made current";
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        const Size size = surface.FramebufferSize();
        width = size.width;
        height = size.height;
    }
    std::unique_ptr<Device> device(new Device(surface));
    if (!device->Init(width, height, error)) return nullptr;
    return device;
}

bool Device::Init(int width, int height, std::string* error) {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Version 3.3 gives 33 and 4.1 gives 41, so one comparison covers both numbers.
    if (major * 10 + minor < 33) {
        if (error) *error = "OpenGL 3.3 core is required";
        return false;
    }
    link_->device = this;
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    caps_.maxTextureSize = uint32_t(std::max(maxTexture, 1));

    glGenVertexArrays(1, &vertexArray_);
    // A core context needs a vertex array bound before attributes can be set. This one stays bound
    // for the device's whole life, and since it also records the index buffer binding,
    // boundLayoutBuffer_ and boundIndexBuffer_ can mirror what GL holds.
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &userBuffer_);
    glGenSamplers(kStages, samplers_.data());
    // A sampler bound to a unit overrides the filter and address settings of the texture there.
    // One texture can thus be drawn with different stage states without its own parameters being
    // changed.
    for (int i = 0; i < kStages; ++i) glBindSampler(GLuint(i), samplers_[size_t(i)]);
    // Clockwise faces count as front from here on; the cull mapping in ApplyFixedState depends on
    // it.
    glFrontFace(GL_CW);

    if (!BuildFrame(width, height)) {
        if (error) *error = "the off-screen frame could not be created";
        return false;
    }
    SetInitialStates();
    // The initial states' program proves the shader generator and the driver agree.
    if (!UseProgramFor(MakeShaderKey())) {
        std::string reason;
        shaders_.Find(MakeShaderKey(), &reason);
        if (error) *error = reason;
        return false;
    }
    return true;
}

// The deletes need the right context, so it is made current first. The checks for zero let a
// device go whose Init stopped early. The shader programs are cleared here by hand, while the
// context is known to be current. Textures, streams and indices are plain pointers owned by the
// callers and are left alone.
Device::~Device() {
    surface_.MakeCurrent();
    link_->device = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
    if (textureFrameBuffer_) glDeleteFramebuffers(1, &textureFrameBuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (samplers_[0]) glDeleteSamplers(kStages, samplers_.data());
    if (userBuffer_) glDeleteBuffers(1, &userBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    shaders_.Clear();
}

bool Device::MakeCurrent() { return surface_.MakeCurrent(); }

// The framebuffer name has to exist before ReleaseKeptFrame and GiveFrameColour bind it, and the
// new size has to be stored before GiveFrameColour allocates storage of that size. With a window
// nothing is allocated here, so success says nothing yet about the kept frame.
bool Device::BuildFrame(int width, int height) {
    if (width < 1 || height < 1) return false;
    if (!frameBuffer_) glGenFramebuffers(1, &frameBuffer_);
    // The kept frame of the old size goes; a surface without a window draws every frame into it, while a
    // window's frame gets one only when a frame is to be kept or drawn off-screen.
    ReleaseKeptFrame();
    width_ = width;
    height_ = height;
    return surface_.HasWindow() || GiveFrameColour();
}

// Makes the colour storage the first time it is needed and does nothing after that, until
// ReleaseKeptFrame drops it. It binds the kept framebuffer to attach and clear it; when a frame is
// under way the frame's own target is bound again at the end, so it can be called in the middle of
// one.
bool Device::GiveFrameColour() {
    if (colorBuffer_) return true;
    glGenRenderbuffers(1, &colorBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A new frame starts black, as a freshly created back buffer would.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the colour mask, so both are opened here, whatever the last
    // draw left. That goes behind ApplyFixedState's back, hence the two marks below.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    dirty_ |= kDirtyFixed;
    fixedApplied_ = false;  // the write masks and the scissor changed
    if (frameBound_) BindFrame();
    return complete;
}

// A software rasteriser holds a frame in process memory, as much as the window's own back buffer. (Mesa's
// may hold a deleted one's memory until it next allocates a frame: better not to make one at all.)
void Device::ReleaseKeptFrame() {
    // Cleared even when there is nothing to delete, so no caller takes an old frame for a valid
    // one.
    keptValid_ = false;
    if (!colorBuffer_ && !depthBuffer_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    // Deleted while bound, so they are detached too.
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    // Zero is what GiveFrameColour and GiveFrameDepth test for, so the next need for the frame
    // makes fresh buffers of the current size.
    colorBuffer_ = depthBuffer_ = 0;
    if (frameBound_) BindFrame();
}

// While frames are drawn into the window the kept frame only takes copies of its colours, and the
// window's own depth serves the draws: the kept frame gets a depth buffer only when a frame is first
// drawn into it (off-screen, or the window of another size).
void Device::GiveFrameDepth() {
    // Unlike GiveFrameColour this leaves the kept framebuffer bound; BindTarget, which calls it,
    // binds the frame's target straight afterwards.
    if (depthBuffer_) return;
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    // At the far depth, as a frame's depth starts.
    glDepthMask(GL_TRUE);
    // The clear of depth and stencil obeys their write masks, so a draw that had turned depth
    // writes off would otherwise leave the new buffer with undefined contents.
    glStencilMask(0xFF);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    dirty_ |= kDirtyFixed;
    fixedApplied_ = false;  // the write masks changed
}

// The state a device has when created or reset.
void Device::SetInitialStates() {
    // Writes the arrays directly rather than through the setters, which skip equal values and may
    // draw held triangles. The dirty flags are therefore all raised at the end, and the caches of
    // GL bindings are forgotten with them.
    auto rs = [this](RenderState s, uint32_t v) { renderStates_[size_t(s)] = v; };
    rs(RenderState::ZEnable, 1);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::ZFunc, ToValue(CompareFunc::LessEqual));
    rs(RenderState::FillMode, ToValue(FillMode::Solid));
    rs(RenderState::ShadeMode, ToValue(ShadeMode::Gouraud));
    rs(RenderState::AlphaTestEnable, 0);
    rs(RenderState::AlphaRef, 0);
    rs(RenderState::AlphaFunc, ToValue(CompareFunc::Always));
    rs(RenderState::AlphaBlendEnable, 0);
    rs(RenderState::SrcBlend, ToValue(BlendFactor::One));
    rs(RenderState::DestBlend, ToValue(BlendFactor::Zero));
    rs(RenderState::CullMode, ToValue(CullMode::CounterClockwise));
    rs(RenderState::DitherEnable, 0);
    rs(RenderState::SpecularEnable, 0);
    rs(RenderState::Lighting, 1);
    rs(RenderState::Ambient, 0);
    rs(RenderState::StencilEnable, 0);
    rs(RenderState::Clipping, 1);
    rs(RenderState::EdgeAntialias, 0);
    rs(RenderState::ClipPlaneEnable, 0);
    rs(RenderState::VertexBlend, 0);
    rs(RenderState::IndexedVertexBlendEnable, 0);
    rs(RenderState::FogEnable, 0);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::NormalizeNormals, 0);
    rs(RenderState::DiffuseMaterialSource, ToValue(MaterialSource::Color1));
    rs(RenderState::SpecularMaterialSource, ToValue(MaterialSource::Color2));
    rs(RenderState::AmbientMaterialSource, ToValue(MaterialSource::Material));
    rs(RenderState::EmissiveMaterialSource, ToValue(MaterialSource::Material));
    rs(RenderState::TextureFactor, 0xFFFFFFFF);
    for (int stage = 0; stage < kStages; ++stage) {
        auto& s = stageStates_[size_t(stage)];
        // Stage 0 multiplies the texture by the vertex colour and takes its alpha from the
        // texture. The other stages start disabled, and MakeShaderKey stops at the first disabled
        // one, so a fresh device shades with one stage.
        s[size_t(StageState::ColorOp)] = ToValue(stage == 0 ? StageOp::Modulate : StageOp::Disable);
        s[size_t(StageState::ColorArg1)] = stage_arg::Texture;
        s[size_t(StageState::ColorArg2)] = stage_arg::Current;
        s[size_t(StageState::AlphaOp)] = ToValue(stage == 0 ? StageOp::SelectArg1 : StageOp::Disable);
        s[size_t(StageState::AlphaArg1)] = stage_arg::Texture;
        s[size_t(StageState::AlphaArg2)] = stage_arg::Current;
        s[size_t(StageState::TexCoordIndex)] = uint32_t(stage);
        s[size_t(StageState::AddressU)] = ToValue(TextureAddress::Wrap);
        s[size_t(StageState::AddressV)] = ToValue(TextureAddress::Wrap);
        s[size_t(StageState::MagFilter)] = ToValue(TextureFilter::Point);
        s[size_t(StageState::MinFilter)] = ToValue(TextureFilter::Point);
        s[size_t(StageState::MipFilter)] = ToValue(TextureFilter::None);
        s[size_t(StageState::TextureTransformFlags)] = 0;
    }
    textures_.fill(nullptr);
    transforms_.fill(Identity());
    // Covers the whole frame, so BuildFrame must have stored the new size before this runs.
    viewport_ = {0, 0, uint32_t(width_), uint32_t(height_), 0.0f, 1.0f};
    lights_.fill(Light{});
    lightSet_.fill(false);
    lightEnabled_.fill(false);
    material_ = Material{};
    vertexFormat_ = 0;
    stream_ = nullptr;
    streamStride_ = 0;
    indices_ = nullptr;
    baseVertex_ = 0;
    // ~0u marks a binding as unknown, so the next draw binds again whatever it needs. Zero would
    // not do as the mark, since 0 is a real value in GL: no texture or no buffer bound.
    boundLayoutBuffer_ = ~0u;
    boundIndexBuffer_ = ~0u;
    drawnFormat_ = ~0u;
    boundTextures_.fill(~0u);
    // With frameBound_ false the next GL use picks its target afresh in BindTarget, where the new
    // size is compared with the window's.
    fixedApplied_ = frameBound_ = false;
    program_ = nullptr;
    dirty_ = kDirtyAll;
}

bool Device::Reset(int width, int height) {
    if (width < 1 || height < 1) return false;
    MakeCurrent();
    // Held triangles belong to the frame of the old size, or to the texture being drawn into, so
    // they are drawn before either goes away. EndDrawIntoTexture then leaves no target behind for
    // the new frame. Textures and buffers survive a reset, but the caller must set them on the
    // device again, because SetInitialStates clears those pointers.
    DrawHeld();
    EndDrawIntoTexture();
    if (!BuildFrame(width, height)) return false;
    inScene_ = false;
    keptValid_ = false;
    SetInitialStates();
    return true;
}

// --- States, transforms, viewport, lights and material as the caller sets them --------------------

bool Device::IsTextureFormatSupported(Format format) {
    GlTexelFormat gl{};
    return GlFormatOf(format, &gl);
}

void Device::SetRenderState(RenderState state, uint32_t value) {
    const size_t i = size_t(state);
    // Setting a value again costs nothing and marks nothing. Held triangles are not drawn at a
    // change here, since they carry a copy of the render states and DrawJoined draws them under
    // that copy; the same goes for stage states, textures, the material and the vertex format.
    if (i >= renderStates_.size() || renderStates_[i] == value) return;
    renderStates_[i] = value;
    switch (state) {
        // The flag chosen decides what PrepareDraw redoes. These states become GL calls in
        // ApplyFixedState and have no part in the shader key.
        case RenderState::ZEnable:
        case RenderState::ZWriteEnable:
        case RenderState::ZFunc:
        case RenderState::FillMode:
        case RenderState::AlphaBlendEnable:
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
        case RenderState::CullMode: dirty_ |= kDirtyFixed; break;
        // These feed the shader key or the stage uniforms. The alpha test is done by the shader,
        // so its function is part of the key while its reference value is a uniform.
        case RenderState::AlphaTestEnable:
        case RenderState::AlphaRef:
        case RenderState::AlphaFunc:
        case RenderState::SpecularEnable:
        case RenderState::TextureFactor: dirty_ |= kDirtyStages; break;
        // Most of these change the key and leave the uniform values as they are; kDirtyMaterial
        // makes PrepareDraw build a new key as well as call ApplyMaterial, which sees for itself
        // whether a value moved.
        case RenderState::Lighting:
        case RenderState::Ambient:
        case RenderState::ColorVertex:
        case RenderState::LocalViewer:
        case RenderState::NormalizeNormals:
        case RenderState::DiffuseMaterialSource:
        case RenderState::SpecularMaterialSource:
        case RenderState::AmbientMaterialSource:
        case RenderState::EmissiveMaterialSource: dirty_ |= kDirtyMaterial; break;
        default: break;  // kept for reading back; no effect on drawing
    }
}

void Device::SetTextureStageState(int stage, StageState state, uint32_t value) {
    // Stages past the ones we draw (the defaults disable stage 2) are accepted and ignored.
    if (stage < 0 || stage >= kStages || size_t(state) >= size_t(StageState::Count)) return;
    uint32_t& slot = stageStates_[size_t(stage)][size_t(state)];
    if (slot == value) return;
    slot = value;
    switch (state) {
        // Addressing and filtering live in the sampler objects and do not touch the shader. The
        // remaining stage states shape the key, so they fall under the default.
        case StageState::AddressU:
        case StageState::AddressV:
        case StageState::MagFilter:
        case StageState::MinFilter:
        case StageState::MipFilter: dirty_ |= kDirtySamplers; break;
        default: dirty_ |= kDirtyStages; break;
    }
}

uint32_t Device::GetTextureStageState(int stage, StageState state) const {
    // A stage or state out of range reads as 0, in keeping with the setter that ignores it.
    if (stage < 0 || stage >= kStages || size_t(state) >= size_t(StageState::Count)) return 0;
    return stageStates_[size_t(stage)][size_t(state)];
}

void Device::SetTexture(int stage, Texture* texture) {
    if (stage < 0 || stage >= kStages || textures_[size_t(stage)] == texture) return;
    const bool wasBound = textures_[size_t(stage)] != nullptr;
    // The device keeps the bare pointer and does not own the texture. ForgetTexture has to be
    // called before the texture goes, or the next draw would ask a dead object for its GL name.
    textures_[size_t(stage)] = texture;
    dirty_ |= kDirtyTextures;
    if (wasBound != (texture != nullptr)) dirty_ |= kDirtyStages;
}

Texture* Device::GetTexture(int stage) const {
    return stage >= 0 && stage < kStages ? textures_[size_t(stage)] : nullptr;
}

void Device::SetTransform(TransformKind kind, const Matrix& matrix) {
    if (size_t(kind) >= transforms_.size()) return;
    // Transforms are not in the StateSet that held triangles carry, so DrawJoined could not bring
    // the old ones back. Triangles that depend on them have to be drawn before the matrix changes.
    DrawHeldUnlessScreenSpace();
    transforms_[size_t(kind)] = matrix;
    dirty_ |= kDirtyTransforms;
    // ApplyLights moves positions and directions into view space, so a new view matrix changes the
    // light uniforms even when no light was touched.
    if (kind == TransformKind::View) dirty_ |= kDirtyLights;
}

bool Device::SetViewport(const Viewport& viewport) {
    // An empty viewport is refused, and so is one that starts at or beyond the target's edge. One
    // that starts inside but reaches out is cut to fit below: on a target 640 wide, x 600 with
    // width 100 becomes width 40.
    if (viewport.width == 0 || viewport.height == 0 || viewport.x >= TargetWidth() || viewport.y >= TargetHeight())
        return false;
    DrawHeld();
    viewport_ = viewport;
    // Written as the room left of the target rather than as x + width, which could wrap around 32
    // bits. The test above has made sure that the subtraction cannot go below zero.
    viewport_.width = std::min(viewport.width, TargetWidth() - viewport.x);
    viewport_.height = std::min(viewport.height, TargetHeight() - viewport.y);
    // The transforms go with it because ApplyTransforms turns the viewport's size into the
    // viewport and pixel offset uniforms.
    dirty_ |= kDirtyViewport | kDirtyTransforms;
    return true;
}

// The result is in the coordinates callers give their pre-transformed vertices in. Drawing adds
// the column and row shifts, so they are taken off here, and each edge is then drawn in by the
// inset. A vertex inside this area still lies inside the viewport once it has been shifted.
Device::ScreenArea Device::ScreenSpaceInterior() const {
    // Far enough in that rounding never puts a corner outside, and far less than the half pixel between an
    // edge of the viewport and the nearest pixel centre, so nothing it shows is lost.
    constexpr float kInset = 1.0f / 256.0f;
    const float x = float(viewport_.x), y = float(viewport_.y);
    return {x - kColumnShift + kInset, y - kRowShift + kInset, x + float(viewport_.width) - kColumnShift - kInset,
            y + float(viewport_.height) - kRowShift - kInset};
}

bool Device::SetLight(int index, const Light& light) {
    if (index < 0 || index >= kLightSlots) return false;
    // Lights, like transforms, are missing from the StateSet, so triangles that are held and may
    // be lit have to go out before one changes. Setting a light does not switch it on; that is
    // LightEnable's part.
    DrawHeldUnlessScreenSpace();
    lights_[size_t(index)] = light;
    lightSet_[size_t(index)] = true;
    dirty_ |= kDirtyLights;
    return true;
}

bool Device::GetLight(int index, Light* light) const {
    // A slot in range that was never set also fails, and `*light` is then left as it was.
    if (index < 0 || index >= kLightSlots || !lightSet_[size_t(index)] || !light) return false;
    *light = lights_[size_t(index)];
    return true;
}

bool Device::LightEnable(int index, bool enable) {
    if (index < 0 || index >= kLightSlots) return false;
    DrawHeldUnlessScreenSpace();
    // Enabling a light never set gives the default white directional light, as the old API did.
    if (enable && !lightSet_[size_t(index)]) {
        Light l;
        l.diffuse = {1, 1, 1, 0};
        lights_[size_t(index)] = l;
        lightSet_[size_t(index)] = true;
    }
    lightEnabled_[size_t(index)] = enable;
    dirty_ |= kDirtyLights;
    return true;
}

bool Device::IsLightEnabled(int index) const {
    return index >= 0 && index < kLightSlots && lightEnabled_[size_t(index)];
}

void Device::SetMaterial(const Material& material) {
    // No held triangles are drawn here: the material is part of the StateSet they carry.
    material_ = material;
    dirty_ |= kDirtyMaterial;
}

// --- Clearing, scenes, drawing into textures and presenting ---------------------------------------

bool Device::Clear(uint32_t flags, Color color, float z, uint32_t stencil) {
    // Flags with none of the three known bits give false before any GL state is touched.
    GLbitfield mask = 0;
    if (flags & clear::Target) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & clear::ZBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & clear::Stencil) mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask) return false;
    // Held triangles were given before the clear, so they must reach the target first; drawn later
    // they would show up on top of the cleared area.
    DrawHeld();
    BindTarget();
    // The clear is limited to the viewport, which glClear does not do by itself, so the scissor
    // stands in for it. GL counts rows from the bottom: on a target 480 high, a viewport at y 10
    // and 100 high starts at row 480 - 10 - 100 = 370.
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(viewport_.x), GLint(TargetHeight() - viewport_.y - viewport_.height), GLsizei(viewport_.width),
              GLsizei(viewport_.height));
    // Clearing ignores the write masks.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    float c[4];
    ToFloat4(color, c);
    // The back buffer's alpha is always 1; a texture's is what it is cleared to.
    glClearColor(c[0], c[1], c[2], target_ ? c[3] : 1.0f);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(GLint(stencil & 0xFF));
    glClear(mask);
    // Nothing else here switches the scissor on, and draws and frame copies count on it being off.
    glDisable(GL_SCISSOR_TEST);
    dirty_ |= kDirtyFixed;
    fixedApplied_ = false;  // the write masks changed
    return true;
}

bool Device::BeginScene() {
    // Drawn before counters_ is reset, so triangles held from before this scene do not count
    // towards it. A second BeginScene without an EndScene gives false and leaves the counters
    // alone.
    DrawHeld();
    if (inScene_) return false;
    inScene_ = true;
    ++scenesBegun_;
    counters_ = {};
    BindTarget();
    return true;
}

bool Device::EndScene() {
    // The triangles are drawn even when no scene is open and the call is about to give false.
    DrawHeld();
    if (!inScene_) return false;
    inScene_ = false;
    return true;
}

// The first GL use of a frame picks its target: the window's back buffer when it has our size, else the
// kept frame.
void Device::BindTarget() {
    // The choice holds until Present or PresentAgain clears frameBound_, so a window resized in
    // the middle of a frame does not split the frame between two targets.
    if (frameBound_) return;
    const Size window = surface_.HasWindow() ? surface_.FramebufferSize() : Size{};
    drawToWindow_ = window.width == width_ && window.height == height_;
    if (!drawToWindow_) {
        // Order matters: GiveFrameDepth may leave the kept framebuffer bound with changed masks,
        // so BindFrame comes after both and the fixed state is applied later still.
        GiveFrameColour();
        GiveFrameDepth();
    }
    BindFrame();
    // A frame drawn off-screen already lies in the kept buffer, so it can be read or shown again
    // without a copy. A window's frame becomes valid there only when Present copies it.
    if (!drawToWindow_) keptValid_ = true;
    frameBound_ = true;
}

void Device::BindFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawToWindow_ ? surface_.WindowFramebuffer() : frameBuffer_);
}

bool Device::BeginDrawIntoTexture(Texture* target) {
    // Drawing into textures does not nest: a second target is refused until EndDrawIntoTexture.
    // Other formats are refused as well, since the blending for a target writes coverage into the
    // alpha channel.
    if (!target || target_ || target->GetFormat() != Format::A8R8G8B8) return false;
    DrawHeld();  // they belong to the frame, and may sample the texture as it was
    // The frame's own target is picked now, even if nothing has been drawn yet, so that
    // EndDrawIntoTexture and the failure path below have a framebuffer to go back to.
    BindTarget();
    if (!textureFrameBuffer_) glGenFramebuffers(1, &textureFrameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, textureFrameBuffer_);
    // Level 0 alone is attached, and no depth buffer with it. GL passes the depth test when the
    // framebuffer has no depth, so draws into a texture are not hidden by depth.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->GlName(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // On failure the texture is detached and the frame bound again, so the device is left as
        // it was before the call.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        BindFrame();
        return false;
    }
    target_ = target;
    // Saved for EndDrawIntoTexture to put back; the new viewport covers the texture and keeps the
    // depth range. The fixed state is marked too, because the alpha write mask and the alpha
    // blending depend on whether there is a target.
    frameViewport_ = viewport_;
    viewport_ = {0, 0, target->Width(), target->Height(), viewport_.minZ, viewport_.maxZ};
    dirty_ |= kDirtyViewport | kDirtyTransforms | kDirtyFixed;
    return true;
}

bool Device::CopyTargetRect(const TexelRect& from, Texture* destination, uint32_t toX, uint32_t toY) {
    const auto inside = [](uint32_t x, uint32_t y, uint32_t w, uint32_t h, const Texture& t) {
        // Compared by what is left beyond x and y, not by x + w, which could wrap: with a texture
        // 64 wide, x 60 and w 8, the test is 8 <= 4 and fails. The `x <= Width()` test comes first
        // and keeps the subtraction from going below zero.
        return w > 0 && h > 0 && x <= t.Width() && y <= t.Height() && w <= t.Width() - x && h <= t.Height() - y;
    };
    // Copying a texture onto itself is refused, since GL leaves reading and writing the same
    // texture undefined.
    if (!target_ || !destination || destination == target_ ||
        !inside(from.x, from.y, from.width, from.height, *target_) ||
        !inside(toX, toY, from.width, from.height, *destination))
        return false;
    DrawHeld();
    // Texel rows run bottom-up.
    const GLint fromRow = GLint(target_->Height() - from.y - from.height);
    const GLint toRow = GLint(destination->Height() - toY - from.height);
    // boundTextures_ is not told about this binding. The upload unit must therefore stay apart
    // from the units the stages draw with, or a later draw would skip a bind it needs.
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, destination->GlName());
    // Reads from the bound framebuffer, which is still the one with the target attached, so the
    // copy takes place on the GL side and the target stays set.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, GLint(toX), toRow, GLint(from.x), fromRow, GLsizei(from.width),
                        GLsizei(from.height));
    return true;
}

void Device::EndDrawIntoTexture() {
    if (!target_) return;
    // Done while target_ is still set, so the triangles land in the texture under the viewport and
    // blending they were given for.
    DrawHeld();
    glBindFramebuffer(GL_FRAMEBUFFER, textureFrameBuffer_);
    // Detached so that the texture can be sampled by the next draws without also being part of a
    // framebuffer.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    target_ = nullptr;
    if (frameBound_) BindFrame();
    // A viewport set while drawing into the texture is dropped with this; the frame gets back the
    // one it had at the start.
    viewport_ = frameViewport_;
    dirty_ |= kDirtyViewport | kDirtyTransforms | kDirtyFixed;
}

uint32_t Device::ReadSource() const { return DrawsIntoWindow() ? surface_.WindowFramebuffer() : frameBuffer_; }

// Copies colour and not depth. Equal sizes are copied texel for texel, others are scaled with
// linear filtering. Afterwards the read and draw bindings point at different framebuffers, so the
// caller has to bind GL_FRAMEBUFFER again before anything is drawn.
void Device::CopyFrame(uint32_t from, uint32_t to, Size fromSize, Size toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool same = fromSize.width == toSize.width && fromSize.height == toSize.height;
    glBlitFramebuffer(0, 0, fromSize.width, fromSize.height, 0, 0, toSize.width, toSize.height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
}

bool Device::Present() {
    // Held triangles go first, since they may belong to the texture that EndDrawIntoTexture is
    // about to detach. A caller that forgot to end the texture has it ended here.
    DrawHeld();
    EndDrawIntoTexture();
    const Size own{width_, height_};
    if (DrawsIntoWindow()) {
        // Kept before the swap leaves the back buffer undefined.
        if (keepFrames_ && GiveFrameColour()) {
            CopyFrame(surface_.WindowFramebuffer(), frameBuffer_, own, own);
            keptValid_ = true;
        } else {
            // With keeping switched off, or no buffer to keep into, the storage is given back and
            // the frame counts as lost after the swap.
            ReleaseKeptFrame();
        }
    } else if (surface_.HasWindow()) {
        const Size target = surface_.FramebufferSize();
        // The kept frame has a size of its own and is stretched to the window's. A window of no
        // size is skipped but still presented.
        if (keptValid_ && target.width > 0 && target.height > 0)
            CopyFrame(frameBuffer_, surface_.WindowFramebuffer(), own, target);
    } else {
        // With no window there is nothing to copy to; the flush hands the queued commands to the
        // driver.
        glFlush();
    }
    // CopyFrame left the read and draw bindings apart; the surface is given its own framebuffer
    // bound for both.
    if (surface_.HasWindow()) glBindFramebuffer(GL_FRAMEBUFFER, surface_.WindowFramebuffer());
    surface_.PresentFrame();
    frameBound_ = false;  // the window's owner may bind its own framebuffer before the next frame
    ++framesPresented_;
    return true;
}

bool Device::PresentAgain() {
    DrawHeld();
    // Needs a complete frame in the kept buffer and no scene open, as the contents would otherwise
    // be missing or half drawn. It shows the same picture again, at the window's present size, and
    // does not add to framesPresented_.
    if (!keptValid_ || inScene_) return false;
    if (surface_.HasWindow()) {
        const Size target = surface_.FramebufferSize();
        if (target.width <= 0 || target.height <= 0) return false;
        CopyFrame(frameBuffer_, surface_.WindowFramebuffer(), {width_, height_}, target);
        glBindFramebuffer(GL_FRAMEBUFFER, surface_.WindowFramebuffer());
    } else {
        glFlush();
    }
    surface_.PresentFrame();
    frameBound_ = false;
    return true;
}

void Device::LetKeptFrameGo() {
    // The kept buffer may go only when it is a mere copy of what went to the window, and only
    // between frames. When drawToWindow_ is false it is the frame itself.
    if (!drawToWindow_ || frameBound_) return;
    MakeCurrent();
    ReleaseKeptFrame();
}

std::unique_ptr<Texture> Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, Format format,
                                               Pool pool) {
    // Sizes are checked against the driver's limit found in Init, so a texture too large gives
    // null rather than a GL error later.
    if (width == 0 || height == 0 || width > caps_.maxTextureSize || height > caps_.maxTextureSize ||
        !IsTextureFormatSupported(format))
        return nullptr;
    uint32_t full = 1;
    while ((std::max(width, height) >> full) > 0) ++full;
    // `full` is the length of the chain down to 1x1: for 256x64 it is 9, as 256 >> 8 is 1 and 256
    // >> 9 is 0. Zero levels ask for the whole chain, and a longer one is cut to it.
    if (levels == 0 || levels > full) levels = full;
    return std::unique_ptr<Texture>(new Texture(link_, width, height, levels, format, pool));
}

std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(uint32_t bytes, uint32_t usageFlags, uint32_t format,
                                                         Pool pool) {
    // An empty buffer is refused, so the draw calls can rely on any stream or index buffer made
    // here having some bytes.
    if (bytes == 0) return nullptr;
    return std::unique_ptr<VertexBuffer>(new VertexBuffer(link_, bytes, usageFlags, format, pool));
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(uint32_t bytes, uint32_t usageFlags, IndexFormat format,
                                                       Pool pool) {
    if (bytes == 0) return nullptr;
    return std::unique_ptr<IndexBuffer>(new IndexBuffer(link_, bytes, usageFlags, format, pool));
}

// --- Streams, and objects the device must forget --------------------------------------------------

void Device::SetVertexFormat(uint32_t format) {
    // No dirty flag is raised: PrepareDraw compares the format with drawnFormat_, and
    // BindVertexLayout compares it again for the attributes.
    if (vertexFormat_ == format) return;
    vertexFormat_ = format;
}

void Device::SetStreamSource(VertexBuffer* buffer, uint32_t stride) {
    // Neither pointer nor stride is checked here. Each draw checks the stride against the vertex
    // format of that moment, so format and stream may be set in either order.
    stream_ = buffer;
    streamStride_ = stride;
}

void Device::SetIndices(IndexBuffer* buffer, uint32_t baseVertex) {
    indices_ = buffer;
    baseVertex_ = baseVertex;
}

// Must run while the texture still exists, as its GL name is read below. Held triangles may sample
// it and held_ points at it, so they are drawn first. If it is the texture being drawn into, that
// drawing is ended as well.
void Device::ForgetTexture(const Texture* texture) {
    DrawHeld();
    if (texture == target_) EndDrawIntoTexture();
    for (auto& t : textures_)
        if (t == texture) {
            t = nullptr;
            dirty_ |= kDirtyTextures | kDirtyStages;
        }
    // GL unbinds a deleted texture; its name may come back for a new one, which must then be bound.
    for (auto& name : boundTextures_)
        if (name == texture->GlName()) name = ~0u;
}

// Held triangles need no drawing here, because their vertices were copied into joined_. The cached
// names are dropped for the same reason as with textures: GL may give a deleted buffer's name to a
// new one, and the cache would then take the new buffer for already bound.
void Device::ForgetBuffer(const GpuBuffer* buffer) {
    if (stream_ == buffer) stream_ = nullptr;
    if (indices_ == buffer) indices_ = nullptr;
    if (boundLayoutBuffer_ == buffer->GlName()) boundLayoutBuffer_ = ~0u;
    if (boundIndexBuffer_ == buffer->GlName()) boundIndexBuffer_ = ~0u;
}

// --- Applying the set states to GL before a draw --------------------------------------------------

void Device::ApplyFixedState() {
    const auto rs = [this](RenderState s) { return renderStates_[size_t(s)]; };
    // Holds whatever the GL calls below depend on. A state added to those calls must be added here
    // too, or a change of it alone would be taken for no change. The target counts because the
    // alpha mask and the alpha blending follow it.
    const std::array<uint32_t, 9> fixed = {rs(RenderState::ZEnable),   rs(RenderState::ZFunc),
                                           rs(RenderState::ZWriteEnable), rs(RenderState::AlphaBlendEnable),
                                           rs(RenderState::SrcBlend),  rs(RenderState::DestBlend),
                                           rs(RenderState::CullMode),  rs(RenderState::FillMode),
                                           target_ ? 1u : 0u};
    // fixedApplied_ is false after code such as Clear has set masks directly; lastFixed_ then no
    // longer describes GL, and everything is sent again even if the values match.
    if (fixedApplied_ && fixed == lastFixed_) return;
    lastFixed_ = fixed;
    fixedApplied_ = true;
    if (rs(RenderState::ZEnable)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GlCompare(rs(RenderState::ZFunc)));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    // The back buffer has no alpha (32-bit colour with an unused byte): alpha stays 1. A texture drawn
    // into gathers coverage in its alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, target_ ? GL_TRUE : GL_FALSE);
    if (rs(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        const GLenum src = GlBlend(rs(RenderState::SrcBlend)), dst = GlBlend(rs(RenderState::DestBlend));
        if (target_) {
            // Colour blends as asked, while alpha gathers coverage: drawing alpha 0.5 over 0.5
            // gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
            glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFunc(src, dst);
        }
    } else {
        glDisable(GL_BLEND);
    }
    switch (CullMode(rs(RenderState::CullMode))) {
        case CullMode::None: glDisable(GL_CULL_FACE); break;
        case CullMode::Clockwise:  // clockwise faces are GL's front faces here
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        // Also takes a value outside the enum. Counter-clockwise faces are back faces here, since
        // Init made clockwise the front.
        default:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
    }
    switch (FillMode(rs(RenderState::FillMode))) {
        case FillMode::Point: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
        case FillMode::Wireframe: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
        default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
}

void Device::ApplyTransforms() {
    UniformValues& v = values_;
    // The transform group: the members from worldView to pixelOffset, which lie together at the start.
    constexpr size_t kTransformBytes = offsetof(UniformValues, lights);
    // The group is copied before it is filled in again, and compared at the end. Writing straight
    // into values_ and testing afterwards needs no list of members, as long as the group stays
    // together before `lights`.
    std::array<unsigned char, kTransformBytes> before;
    std::memcpy(before.data(), &v, kTransformBytes);
    const Matrix& world = transforms_[size_t(TransformKind::World)];
    const Matrix& view = transforms_[size_t(TransformKind::View)];
    const Matrix worldView = world * view;
    std::memcpy(v.worldView, worldView.Data(), sizeof v.worldView);
    std::memcpy(v.projection, transforms_[size_t(TransformKind::Projection)].Data(), sizeof v.projection);
    // Normals go through the inverse transpose of world x view, unnormalised unless asked for.
    const float* m = worldView.Data();
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], k = m[10];
    // Worked in double: a small scale is cubed in the determinant, so a world scaled by 0.001 has
    // one near 1e-9, still far above the limit below.
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The identity is what remains when the matrix cannot be inverted, for example when the world
    // flattens an axis to zero; dividing by such a determinant would fill the normals with
    // infinities.
    std::memcpy(v.normal, identity, sizeof v.normal);
    if (std::fabs(det) > 1e-20) {
        const double inv[9] = {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
                               (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
                               (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
        // For row vectors n' = n * transpose(inverse(WV)); as a column-vector matrix that is inverse(WV),
        // which inv holds row-major, so it uploads with the transpose flag.
        for (int i = 0; i < 9; ++i) v.normal[i] = float(inv[i]);
    }
    v.viewport[0] = float(viewport_.x);
    v.viewport[1] = float(viewport_.y);
    v.viewport[2] = float(viewport_.width);
    v.viewport[3] = float(viewport_.height);
    v.depthRange[0] = viewport_.minZ;
    v.depthRange[1] = viewport_.maxZ;
    // Half a pixel right, a little under half a pixel down (see the vertex stage), in clip units.
    v.pixelOffset[0] = 1.0f / float(viewport_.width);
    // Clip space is 2 units across the viewport, so 1 / width is half a pixel. At a height of 480
    // this is -0.96875 / 480, about -0.00202; it is negative because clip space runs upwards.
    v.pixelOffset[1] = -2.0f * (0.5f - 1.0f / 64.0f) / float(viewport_.height);
    // Callers set their transforms before every object; programs are given them again only when they changed.
    if (versions_[kTransformUniforms] != 0 && std::memcmp(&v, before.data(), kTransformBytes) == 0) return;
    // Each change gets a number of its own from the shared counter, and UploadUniforms compares it
    // with the one a program last saw. Zero means the group was never filled in, which is why the
    // first call does not return early.
    versions_[kTransformUniforms] = nextVersion_++;
}

// Besides the light uniforms this sets lightCount_ and lightTypes_, which MakeShaderKey reads. It
// has to run before the key is made, as it does in PrepareDraw.
void Device::ApplyLights() {
    // Zeroed in full, so entries past the last light compare equal from call to call and stale
    // lights cannot linger in values_.
    float packed[ShaderKey::kMaxLights * kLightVec4s * 4] = {};
    const Matrix& view = transforms_[size_t(TransformKind::View)];
    int count = 0;
    lightTypes_.fill(0);
    for (int i = 0; i < kLightSlots && count < ShaderKey::kMaxLights; ++i) {
        // Enabled lights are packed together: with slots 0 and 3 on, they become entries 0 and 1.
        // Once kMaxLights are packed the loop ends, so further enabled slots are left out.
        if (!lightEnabled_[size_t(i)]) continue;
        const Light& l = lights_[size_t(i)];
        float* p = packed + count * kLightVec4s * 4;
        const Float3 pos = TransformPoint(l.position, view);
        const Float3 dir = TransformDirection(l.direction, view);
        p[0] = pos.x; p[1] = pos.y; p[2] = pos.z; p[3] = float(ToValue(l.type));
        p[4] = dir.x; p[5] = dir.y; p[6] = dir.z; p[7] = l.range;
        Put(p + 8, l.diffuse);
        Put(p + 12, l.specular);
        Put(p + 16, l.ambient);
        p[20] = l.attenuation0; p[21] = l.attenuation1; p[22] = l.attenuation2; p[23] = l.falloff;
        // The angles span the whole cone, so half of each is the limit on either side of the axis:
        // a phi of 90 degrees gives the cosine of 45, about 0.707. The shader can then compare
        // cosines without working out an angle.
        p[24] = std::cos(l.theta * 0.5f); p[25] = std::cos(l.phi * 0.5f);
        // Anything but a spot or a directional light is lit as a point light.
        lightTypes_[size_t(count)] = uint8_t(l.type == LightType::Spot || l.type == LightType::Directional
                                                 ? ToValue(l.type) : ToValue(LightType::Point));
        ++count;
    }
    const bool same = count == lightCount_ && std::memcmp(packed, values_.lights, sizeof packed) == 0;
    // Stored before the early return, since the key needs the count whether or not the uniforms
    // changed.
    lightCount_ = count;
    if (same && versions_[kLightUniforms] != 0) return;
    std::memcpy(values_.lights, packed, sizeof packed);
    versions_[kLightUniforms] = nextVersion_++;
}

void Device::ApplyMaterial() {
    UniformValues& v = values_;
    float colors[16], ambient[4];
    // The order diffuse, ambient, specular, emissive is the same as that of materialSource in
    // MakeShaderKey; the two must change together.
    Put(colors, material_.diffuse);
    Put(colors + 4, material_.ambient);
    Put(colors + 8, material_.specular);
    Put(colors + 12, material_.emissive);
    ToFloat4(renderStates_[size_t(RenderState::Ambient)], ambient);
    // Callers re-apply the standard states before every draw; a new version only when a value changed.
    if (versions_[kMaterialUniforms] != 0 && std::memcmp(colors, v.material, sizeof colors) == 0 &&
        std::memcmp(ambient, v.globalAmbient, sizeof ambient) == 0 && material_.power == v.power)
        return;
    std::memcpy(v.material, colors, sizeof colors);
    std::memcpy(v.globalAmbient, ambient, sizeof ambient);
    v.power = material_.power;
    versions_[kMaterialUniforms] = nextVersion_++;
}

void Device::ApplyStages() {
    UniformValues& v = values_;
    float factor[4];
    ToFloat4(renderStates_[size_t(RenderState::TextureFactor)], factor);
    // The low byte counts, and it stays on the 0 to 255 scale: 0x180 is taken as 128.
    const float alphaRef = float(renderStates_[size_t(RenderState::AlphaRef)] & 0xFF);
    if (versions_[kStageUniforms] != 0 && std::memcmp(factor, v.textureFactor, sizeof factor) == 0 &&
        alphaRef == v.alphaRef)
        return;
    std::memcpy(v.textureFactor, factor, sizeof factor);
    v.alphaRef = alphaRef;
    versions_[kStageUniforms] = nextVersion_++;
}

// --- Choosing and feeding the shader program ------------------------------------------------------

namespace {

// The low four bits of an argument say where it comes from. The two blend operations take their
// factor from the texture's alpha, so they need the texel even if neither argument names it.
bool ReadsTexel(uint32_t op, uint32_t arg1, uint32_t arg2) {
    const auto texture = [](uint32_t arg) { return (arg & 15) == stage_arg::Texture; };
    return texture(arg1) || texture(arg2) || StageOp(op) == StageOp::BlendTextureAlpha ||
           StageOp(op) == StageOp::BlendTextureAlphaPm;
}

bool ReadsSpecular(uint32_t arg) { return (arg & 15) == stage_arg::Specular; }

}  // namespace

// Two states that shade alike should give equal keys, so whatever cannot affect the result is left
// at its default. That keeps the number of programs down and lets UseProgramFor skip a switch. The
// light count and types come from the last ApplyLights and not from the light slots themselves.
ShaderKey Device::MakeShaderKey() const {
    const auto rs = [this](RenderState s) { return renderStates_[size_t(s)]; };
    ShaderKey key;
    const uint32_t format = vertexFormat_;
    key.pretransformed = (format & vertex_format::PositionRhw) ? 1 : 0;
    key.hasDiffuse = (format & vertex_format::Diffuse) ? 1 : 0;
    key.hasSpecular = (format & vertex_format::Specular) ? 1 : 0;

    bool stagesReadSpecular = false;
    for (int s = 0; s < kStages; ++s) {
        const auto& st = stageStates_[size_t(s)];
        const uint32_t colorOp = st[size_t(StageState::ColorOp)];
        // The first disabled stage ends the chain: stages after it are ignored even if they are
        // set up, and stageCount stays at the number before it.
        if (colorOp == ToValue(StageOp::Disable)) break;
        ShaderStageKey& k = key.stages[size_t(s)];
        // An argument an operation does not read is left out of the key.
        const auto args = [](uint32_t op, uint32_t a1, uint32_t a2, uint8_t* k1, uint8_t* k2) {
            *k1 = StageOp(op) == StageOp::SelectArg2 ? 0 : uint8_t(a1);
            *k2 = StageOp(op) == StageOp::SelectArg1 ? 0 : uint8_t(a2);
        };
        k.colorOp = uint8_t(colorOp);
        args(colorOp, st[size_t(StageState::ColorArg1)], st[size_t(StageState::ColorArg2)], &k.colorArg1, &k.colorArg2);
        const uint32_t alphaOp = st[size_t(StageState::AlphaOp)];
        if (alphaOp != ToValue(StageOp::Disable)) {
            k.alphaOp = uint8_t(alphaOp);
            args(alphaOp, st[size_t(StageState::AlphaArg1)], st[size_t(StageState::AlphaArg2)], &k.alphaArg1,
                 &k.alphaArg2);
        }
        const uint32_t factor = rs(RenderState::TextureFactor);
        // This may rewrite the operation and its arguments, depending on the texture factor. The
        // tests below therefore look at the values in `k` and not at the stage states, and a
        // change of the factor has to lead to a new key.
        SelectInsteadOfWhiteModulate(factor, &k.colorOp, &k.colorArg1, &k.colorArg2);
        if (k.alphaOp) SelectInsteadOfWhiteModulate(factor, &k.alphaOp, &k.alphaArg1, &k.alphaArg2);
        const bool texel = ReadsTexel(k.colorOp, k.colorArg1, k.colorArg2) ||
                           (k.alphaOp && ReadsTexel(k.alphaOp, k.alphaArg1, k.alphaArg2));
        // A stage that would read a texture but has none set is keyed as untextured, and
        // PrepareDraw then binds nothing for it.
        k.textured = texel && textures_[size_t(s)] != nullptr ? 1 : 0;
        // The layout feeds two coordinate sets to the shader, so index 0 picks the first and
        // anything higher the second: 3 becomes 1. The upper 16 bits of the state are masked off.
        if (k.textured) k.texCoord = (st[size_t(StageState::TexCoordIndex)] & 0xFFFF) >= 1 ? 1 : 0;
        stagesReadSpecular = stagesReadSpecular || ReadsSpecular(k.colorArg1) || ReadsSpecular(k.colorArg2) ||
                             ReadsSpecular(k.alphaArg1) || ReadsSpecular(k.alphaArg2);
        ++key.stageCount;
    }

    const bool specularEnable = rs(RenderState::SpecularEnable) != 0;
    // Pre-transformed vertices are already on the screen and are not lit, whatever the lighting
    // state says.
    if (!key.pretransformed && rs(RenderState::Lighting)) {
        key.lighting = 1;
        key.hasNormal = (format & vertex_format::Normal) ? 1 : 0;
        key.normalize = rs(RenderState::NormalizeNormals) ? 1 : 0;
        // Specular light is worked out when it is added at the end or when a stage reads it as an
        // argument. The viewer's position matters for specular light alone, so localViewer is
        // keyed with it.
        key.litSpecular = specularEnable || stagesReadSpecular ? 1 : 0;
        key.localViewer = key.litSpecular && rs(RenderState::LocalViewer) ? 1 : 0;
        const bool colorVertex = rs(RenderState::ColorVertex) != 0;
        const RenderState sources[4] = {RenderState::DiffuseMaterialSource, RenderState::AmbientMaterialSource,
                                        RenderState::SpecularMaterialSource, RenderState::EmissiveMaterialSource};
        for (size_t i = 0; i < 4; ++i) {
            const uint32_t source = colorVertex ? rs(sources[i]) : 0;
            // A colour taken from the vertex needs the vertex to have it. If the format lacks that
            // colour, or vertex colours are off, the entry stays 0 and the material's own colour
            // is used.
            if (source == ToValue(MaterialSource::Color1) && key.hasDiffuse) key.materialSource[i] = 1;
            else if (source == ToValue(MaterialSource::Color2) && key.hasSpecular) key.materialSource[i] = 2;
        }
        if (!key.litSpecular) key.materialSource[2] = 0;
        key.lightCount = uint8_t(lightCount_);
        key.lightTypes = lightTypes_;
        key.specularAdd = specularEnable ? 1 : 0;
    } else {
        // Unlit vertices carry their own specular colour: adding none changes nothing.
        key.specularAdd = specularEnable && key.hasSpecular ? 1 : 0;
    }
    // A test that passes everything is keyed as no test, so it shares the program of draws without
    // one.
    if (rs(RenderState::AlphaTestEnable) && rs(RenderState::AlphaFunc) != ToValue(CompareFunc::Always))
        key.alphaFunc = uint8_t(rs(RenderState::AlphaFunc));
    return key;
}

bool Device::UseProgramFor(const ShaderKey& key) {
    // A key equal to the one in use needs neither a lookup nor a glUseProgram. SetInitialStates
    // clears program_, which forces the lookup after a reset.
    if (program_ && key == programKey_) return true;
    std::string reason;
    ShaderProgram* program = shaders_.Find(key, &reason);
    if (!program) {
        // Drawn with nothing rather than with another path's shading; said once per key.
        if (!reason.empty()) std::fprintf(stderr, "gfx: %s\n", reason.c_str());
        return false;
    }
    program_ = program;
    programKey_ = key;
    glUseProgram(program->name);
    return true;
}

void Device::UploadUniforms(ShaderProgram& p) {
    const UniformValues& v = values_;
    // Uniform values belong to a program, so each program remembers the version of each group it
    // was last given. If the device is at transform version 7, a program last given 5 gets the
    // values again and notes 7, while one already at 7 gets nothing.
    auto behind = [&](UniformGroup group) {
        if (p.versions[size_t(group)] == versions_[size_t(group)]) return false;
        p.versions[size_t(group)] = versions_[size_t(group)];
        return true;
    };
    if (behind(kTransformUniforms)) {
        // The matrices are stored row by row for row vectors. Sent without transposing, GL reads
        // those rows as columns, which is the same matrix for column vectors. The normal matrix is
        // already in column-vector form, hence its GL_TRUE.
        glUniformMatrix4fv(p.worldView, 1, GL_FALSE, v.worldView);
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, v.projection);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, v.normal);
        glUniform4fv(p.viewport, 1, v.viewport);
        glUniform2fv(p.depthRange, 1, v.depthRange);
        glUniform2fv(p.pixelOffset, 1, v.pixelOffset);
    }
    // The version is noted even when there are no lights to send, so the group is not looked at
    // again until it changes.
    if (behind(kLightUniforms) && lightCount_ > 0) glUniform4fv(p.lights, lightCount_ * kLightVec4s, v.lights);
    if (behind(kMaterialUniforms)) {
        glUniform4fv(p.material, 4, v.material);
        glUniform1f(p.power, v.power);
        glUniform4fv(p.globalAmbient, 1, v.globalAmbient);
    }
    if (behind(kStageUniforms)) {
        glUniform4fv(p.textureFactor, 1, v.textureFactor);
        glUniform1f(p.alphaRef, v.alphaRef);
    }
}

void Device::ApplySamplers(int stage) {
    const auto& st = stageStates_[size_t(stage)];
    const GLuint sampler = samplers_[size_t(stage)];
    auto address = [](uint32_t a) {
        switch (TextureAddress(a)) {
            case TextureAddress::Mirror: return GLint(GL_MIRRORED_REPEAT);
            case TextureAddress::Clamp: return GLint(GL_CLAMP_TO_EDGE);
            case TextureAddress::Border: return GLint(GL_CLAMP_TO_BORDER);
            default: return GLint(GL_REPEAT);
        }
    };
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address(st[size_t(StageState::AddressU)]));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address(st[size_t(StageState::AddressV)]));
    // Relies on the order of the enum: Linear and whatever lies above it filter linearly, while
    // None and Point take the nearest texel.
    const bool magLinear = TextureFilter(st[size_t(StageState::MagFilter)]) >= TextureFilter::Linear;
    const bool minLinear = TextureFilter(st[size_t(StageState::MinFilter)]) >= TextureFilter::Linear;
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    // GL puts the filter within a level and the one between levels into a single value. Linear
    // minification with a mip filter of Point gives GL_LINEAR_MIPMAP_NEAREST; with None the first
    // level alone is sampled.
    GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    switch (TextureFilter(st[size_t(StageState::MipFilter)])) {
        case TextureFilter::Point: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
        case TextureFilter::None: break;
        default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
}

// --- Vertex layouts and drawing -------------------------------------------------------------------

void Device::BindVertexLayout(uint32_t buffer, uint32_t stride, uint32_t byteOffset) {
    const uint32_t format = vertexFormat_;
    // All four values must match, since the attribute pointers depend on each of them. The buffer
    // name is set to ~0u by ForgetBuffer and SetInitialStates to force the next bind.
    if (buffer == boundLayoutBuffer_ && stride == boundLayoutStride_ && byteOffset == boundLayoutOffset_ &&
        format == boundLayoutFormat_)
        return;
    boundLayoutBuffer_ = buffer;
    boundLayoutStride_ = stride;
    boundLayoutOffset_ = byteOffset;
    boundLayoutFormat_ = format;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto at = [byteOffset](uint32_t offset) { return reinterpret_cast<const void*>(uintptr_t(byteOffset + offset)); };
    uint32_t offset = 0;
    const bool rhw = (format & vertex_format::PositionRhw) != 0;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, GLsizei(stride), at(0));
    // From here the offset moves on past each attribute that is present, so the calls below must
    // stay in the order of the vertex: normal, diffuse, specular, texture sets. A diffuse colour
    // after a plain position and a normal thus starts at byte 24.
    offset = rhw ? 16 : 12;
    auto optional = [&](GLuint index, bool present, GLint size, GLenum type, GLboolean normalized, uint32_t bytes,
                        float d0, float d1, float d2, float d3) {
        if (present) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, GLsizei(stride), at(offset));
            offset += bytes;
        } else {
            // With the array off, GL gives every vertex the constant set here. A missing diffuse
            // colour is white and a missing specular colour black, so neither changes a product or
            // a sum.
            glDisableVertexAttribArray(index);
            glVertexAttrib4f(index, d0, d1, d2, d3);
        }
    };
    optional(1, format & vertex_format::Normal, 3, GL_FLOAT, GL_FALSE, 12, 0, 0, 0, 0);
    // GL_BGRA in place of a size makes GL read the bytes as blue, green, red, alpha, which is how
    // a 0xAARRGGBB word lies in memory on a little-endian machine.
    optional(2, format & vertex_format::Diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 1, 1, 1, 1);
    optional(3, format & vertex_format::Specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 0, 0, 0, 0);
    const uint32_t sets = (format & vertex_format::TexCountMask) >> vertex_format::TexCountShift;
    optional(4, sets >= 1, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 0);
    optional(5, sets >= 2, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 0);
}

// A stride below the vertex size would make GL read the last vertex past the end of its buffer.
bool Device::StrideHoldsFormat(uint32_t stride) const {
    // A stride larger than the format is fine, the extra bytes being skipped. A format without a
    // position has size 0 and is refused at any stride.
    const uint32_t size = VertexSize(vertexFormat_);
    return size != 0 && stride >= size;
}

bool Device::PrepareDraw(uint32_t stride, uint32_t byteOffset, uint32_t buffer) {
    if (!StrideHoldsFormat(stride)) return false;
    // Has to come before the fixed state is applied: making the kept frame's buffers changes the
    // write masks and raises kDirtyFixed, which the next line then picks up.
    BindTarget();
    if (dirty_ & kDirtyFixed) ApplyFixedState();
    if (dirty_ & kDirtyViewport) {
        glViewport(GLint(viewport_.x), GLint(TargetHeight() - viewport_.y - viewport_.height),
                   GLsizei(viewport_.width), GLsizei(viewport_.height));
        glDepthRange(viewport_.minZ, viewport_.maxZ);
    }
    if (dirty_ & kDirtyTransforms) ApplyTransforms();
    if (dirty_ & kDirtyLights) ApplyLights();
    if (dirty_ & kDirtyMaterial) ApplyMaterial();
    if (dirty_ & kDirtyStages) ApplyStages();
    if (dirty_ & kDirtySamplers)
        for (int s = 0; s < kStages; ++s) ApplySamplers(s);
    // Covers the flags that can alter the key. It is worked out before dirty_ is cleared, and used
    // after ApplyLights has set the light count and types that go into the key.
    const bool keyChanged =
        (dirty_ & (kDirtyLights | kDirtyMaterial | kDirtyStages | kDirtyTextures)) || drawnFormat_ != vertexFormat_;
    dirty_ = 0;
    drawnFormat_ = vertexFormat_;
    if ((keyChanged || !program_) && !UseProgramFor(MakeShaderKey())) return false;
    // Only the stages the program samples get their textures bound: a unit the program does not read
    // keeps what it had, so untextured draws between textured ones change no texture binding (a software
    // rasteriser stores its whole sampling state again at every such change).
    for (int s = 0; s < programKey_.stageCount; ++s) {
        if (!programKey_.stages[size_t(s)].textured) continue;
        const uint32_t name = textures_[size_t(s)] ? textures_[size_t(s)]->GlName() : 0;
        if (boundTextures_[size_t(s)] == name) continue;
        boundTextures_[size_t(s)] = name;
        glActiveTexture(GL_TEXTURE0 + GLenum(s));
        glBindTexture(GL_TEXTURE_2D, name);
    }
    // After UseProgramFor, because glUniform calls write to the program in use.
    UploadUniforms(*program_);
    BindVertexLayout(buffer, stride, byteOffset);
    return true;
}

bool Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    DrawHeld();
    if (!stream_ || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(streamStride_)) return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    const uint64_t held = stream_->SizeInBytes() / streamStride_;
    // The first test makes `held - count` valid for the second. A buffer of 2400 bytes at stride
    // 24 holds 100 vertices: 33 triangles take 99, so they may start at vertex 0 or 1 but not at
    // 2.
    if (count > held || startVertex > held - count) return false;
    uint32_t base = 0;
    // PrepareRead is told the byte range this draw reads and gives back where the buffer starts in
    // its storage. That start need not be a multiple of the stride: with base 100 and stride 24
    // the remainder 4 goes into the attribute offset and the quotient 4 is added to the first
    // vertex.
    if (!stream_->PrepareRead(startVertex * streamStride_, uint32_t((startVertex + count) * streamStride_),
                              streamStride_, &base, &counters_.uploadedBytes) ||
        !PrepareDraw(streamStride_, base % streamStride_, stream_->GlName()))
        return false;
    // Where the buffer lies in its GL storage moves the first vertex, not the attribute pointers: a
    // software rasteriser starts its queued work over at every change of those.
    glDrawArrays(GlPrimitive(type), GLint(base / streamStride_ + startVertex), GLsizei(count));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

bool Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                  uint32_t primitiveCount) {
    DrawHeld();
    (void)minIndex;
    (void)vertexCount;
    if (!stream_ || !indices_ || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(streamStride_))
        return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    const uint32_t indexBytes = indices_->GetIndexFormat() == IndexFormat::Index16 ? 2 : 4;
    // Worked in 64 bits, so a large start index cannot wrap past the size check. HighestIndex
    // relies on this test having passed.
    if (count > kMaxDrawVertices || (uint64_t(startIndex) + count) * indexBytes > indices_->SizeInBytes()) return false;
    // Every index, moved by the base vertex, must name a vertex the stream holds; GL would read past it.
    const uint64_t held = stream_->SizeInBytes() / streamStride_;
    // The caller's minIndex and vertexCount are not relied on; the indices themselves tell which
    // vertices are read.
    const uint64_t highest = HighestIndex(*indices_, startIndex, uint32_t(count));
    if (uint64_t(baseVertex_) + highest >= held) return false;
    uint32_t base = 0, indexBase = 0;
    const uint32_t firstIndexByte = startIndex * indexBytes;
    // The vertex range runs from the base vertex to the highest index used, so vertices beyond it
    // need not be uploaded for this draw.
    if (!stream_->PrepareRead(baseVertex_ * streamStride_, uint32_t((baseVertex_ + highest + 1) * streamStride_),
                              streamStride_, &base, &counters_.uploadedBytes) ||
        !indices_->PrepareRead(firstIndexByte, uint32_t(firstIndexByte + count * indexBytes), indexBytes,
                               &indexBase, &counters_.uploadedBytes) ||
        !PrepareDraw(streamStride_, base % streamStride_, stream_->GlName()))
        return false;
    if (boundIndexBuffer_ != indices_->GlName()) {
        boundIndexBuffer_ = indices_->GlName();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boundIndexBuffer_);
    }
    // GL adds the last argument to every index, so the buffer's place in its storage and the
    // caller's base vertex are both applied there and the indices stay as written. The pointer
    // argument is a byte offset into the bound index buffer.
    glDrawElementsBaseVertex(GlPrimitive(type), GLsizei(count),
                             indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(uintptr_t(indexBase) + firstIndexByte),
                             GLint(base / streamStride_ + baseVertex_));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

bool Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    DrawHeld();
    const bool drawn = DrawFromMemory(type, primitiveCount, vertices, stride);
    // The stream is dropped whether or not anything was drawn, so a caller must set it again
    // before the next DrawPrimitive.
    stream_ = nullptr;
    return drawn;
}

bool Device::DrawTrianglesJoined(uint32_t triangleCount, const void* vertices, uint32_t stride) {
    if (!vertices || triangleCount == 0 || !StrideHoldsFormat(stride)) return false;
    const uint64_t bytes = uint64_t(triangleCount) * 3 * stride;
    // Too much to hold, so it is drawn at once. DrawPrimitiveUP draws the held triangles first,
    // which keeps the order in which they were given.
    if (bytes > kMaxJoinedBytes) return DrawPrimitiveUP(PrimitiveType::TriangleList, triangleCount, vertices, stride);
    // Triangles can share one draw only if they have the same stride and states. Otherwise the
    // held ones go out first and a new batch starts with this call. At a stride of 28 a pair of
    // triangles takes 168 bytes, so one batch has room for 24966 pairs.
    if (!joined_.empty() && (stride != joinedStride_ || joined_.size() + bytes > kMaxJoinedBytes ||
                             !HoldsCurrentStates()))
        DrawHeld();
    if (joined_.empty()) {
        joinedStride_ = stride;
        held_ = CurrentStates();
    }
    const auto* from = static_cast<const uint8_t*>(vertices);
    // The vertices are copied, so the caller may reuse its memory at once. True means that they
    // were accepted, and any failure to draw them later is not reported to this caller.
    joined_.insert(joined_.end(), from, from + bytes);
    // Dropped as DrawPrimitiveUP does, so callers see the same effect whether the triangles were
    // held or drawn.
    stream_ = nullptr;
    return true;
}

void Device::DrawJoined() {
    if (joined_.empty()) return;
    std::vector<uint8_t> vertices;
    vertices.swap(joined_);  // empty while it draws, so nothing it calls draws it again
    // The states may have moved on since the triangles were given: they are drawn under their own.
    const bool moved = !HoldsCurrentStates();
    StateSet now;
    if (moved) {
        now = CurrentStates();
        // The batch is drawn under the states it was given with. The caller's present states are
        // loaded again afterwards, so a setter or draw that caused this finds them unchanged.
        LoadStates(held_);
    }
    DrawFromMemory(PrimitiveType::TriangleList, uint32_t(vertices.size() / (3 * joinedStride_)), vertices.data(),
                   joinedStride_);
    if (moved) LoadStates(now);
    // Clearing keeps the capacity, and the swap hands it back to joined_, so the next batch grows
    // without new allocations up to that size.
    vertices.clear();
    joined_.swap(vertices);  // keeps the storage for the next frame's text
}

// --- Saved state sets -----------------------------------------------------------------------------

Device::StateSet Device::CurrentStates() const {
    // What is listed here is what may change while triangles are held. Transforms, lights and the
    // viewport are not, so their setters draw held triangles first; a new state that affects
    // drawing has to join one group or the other.
    return {renderStates_, stageStates_, textures_, material_, vertexFormat_};
}

// Textures are compared by pointer and the material byte by byte. Materials that are equal in
// value but not in bytes, such as 0 and -0, count as different, which costs an extra draw and
// nothing more.
bool Device::HoldsCurrentStates() const {
    return held_.renderStates == renderStates_ && held_.stageStates == stageStates_ && held_.textures == textures_ &&
           held_.vertexFormat == vertexFormat_ && std::memcmp(&held_.material, &material_, sizeof material_) == 0;
}

void Device::LoadStates(const StateSet& states) {
    renderStates_ = states.renderStates;
    stageStates_ = states.stageStates;
    textures_ = states.textures;
    material_ = states.material;
    vertexFormat_ = states.vertexFormat;
    // The setters are bypassed, so every group the set can touch is marked. The Apply functions
    // for fixed state, material and stages compare with what was last sent, so marking too much
    // there costs little. The vertex format needs no flag, as PrepareDraw compares it itself.
    dirty_ |= kDirtyFixed | kDirtyMaterial | kDirtyStages | kDirtySamplers | kDirtyTextures;
}

bool Device::DrawFromMemory(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    if (!vertices || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(stride)) return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    // Both limits are tested before the narrowing below, so the byte count and GL's signed vertex
    // count hold the true values.
    if (count > kMaxDrawVertices || count * stride > 0xFFFFFFFFu) return false;
    const uint32_t bytes = uint32_t(count * stride);
    // Uploads through a target that no draw reads from, so the array and index buffer bindings
    // stay as the caches remember them.
    glBindBuffer(GL_COPY_WRITE_BUFFER, userBuffer_);
    // Appended behind the earlier draws' vertices, which stay untouched while they may still be read.
    uint64_t at = (uint64_t(userBufferHead_) + stride - 1) / stride * stride;
    // `at` is the head rounded up to a whole number of strides: head 100 with stride 24 gives 120,
    // the sixth vertex, so the attribute pointers can stay at offset 0. When the vertices do not
    // fit, glBufferData gives the buffer new storage, leaving the old to draws still queued, and
    // filling starts again at 0.
    if (at + bytes > userBufferSize_) {
        userBufferSize_ = std::max({bytes, userBufferSize_, 256u * 1024u});
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(userBufferSize_), nullptr, GL_STREAM_DRAW);
        at = 0;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(at), GLsizeiptr(bytes), vertices);
    userBufferHead_ = uint32_t(at + bytes);
    counters_.uploadedBytes += bytes;
    if (!PrepareDraw(stride, 0, userBuffer_)) return false;
    // The place in the buffer is given as a first vertex, a whole number because `at` is a
    // multiple of the stride.
    glDrawArrays(GlPrimitive(type), GLint(at / stride), GLsizei(count));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

// Between frames: the last one went to the window and was not kept (the swap took it), or the device has
// no frame of its own yet.
bool Device::FrameLost() const {
    return !DrawsIntoWindow() && (!colorBuffer_ || (drawToWindow_ && !keptValid_));
}

// --- Reading the frame back -----------------------------------------------------------------------

bool Device::ReadFrame(std::vector<Color>* pixels) const {
    // Reading is const to callers; the held triangles belong in what they read.
    const_cast<Device*>(this)->DrawHeld();
    if (!pixels || FrameLost()) return false;
    const size_t row = size_t(width_);
    pixels->assign(row * size_t(height_), 0);
    // Binding the read target alone leaves the draw target as it was, so reading in the middle of
    // a frame does not redirect later draws.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadSource());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This format and type pair fills each 32-bit word as 0xAARRGGBB, the layout of Color,
    // whatever the byte order of the machine.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
    // GL's rows run bottom-up; ours run top-down.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels->begin() + long(size_t(y) * row), pixels->begin() + long(size_t(y + 1) * row),
                         pixels->begin() + long(size_t(height_ - 1 - y) * row));
    return true;
}

Color Device::ReadPixel(int x, int y) const {
    // A position outside the frame gives 0, which a caller cannot tell from a pixel whose value is
    // 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || FrameLost()) return 0;
    const_cast<Device*>(this)->DrawHeld();
    Color c = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadSource());
    // Rows are counted from the bottom in GL: with a height of 480, y 0 reads row 479.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &c);
    return c;
}

}  // namespace gfx
