#include "platform/gfx/device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl_api.h"
#include "platform/gfx/shader_source.h"

namespace gfx {

namespace {

GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(std::string* error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kFixedFunctionVertexShader, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFixedFunctionFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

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
    switch (type) {
        case PrimitiveType::PointList: return n;
        case PrimitiveType::LineList: return n * 2;
        case PrimitiveType::LineStrip: return n + 1;
        case PrimitiveType::TriangleList: return n * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan: return n + 2;
    }
    return 0;
}

// The most vertices one GL draw call takes (its count is a GLsizei).
constexpr uint64_t kMaxDrawVertices = 0x7FFFFFFF;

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

bool ValidPrimitive(PrimitiveType type) {
    return uint32_t(type) >= uint32_t(PrimitiveType::PointList) && uint32_t(type) <= uint32_t(PrimitiveType::TriangleFan);
}

}  // namespace

uint32_t VertexSize(uint32_t format) {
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

Device::Device(GlSurface& surface) : surface_(surface), link_(std::make_shared<DeviceLink>()) {}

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
    if (major * 10 + minor < 33) {
        if (error) *error = "OpenGL 3.3 core is required";
        return false;
    }
    program_ = LinkProgram(error);
    if (!program_) return false;
    link_->device = this;

    auto loc = [this](const char* name) { return glGetUniformLocation(program_, name); };
    u_ = {loc("u_pretransformed"), loc("u_viewport"), loc("u_depthRange"), loc("u_pixelOffset"),
          loc("u_worldView"), loc("u_projection"), loc("u_normalMatrix"), loc("u_lighting"),
          loc("u_normalize"), loc("u_localViewer"), loc("u_hasAttribute"), loc("u_materialSource"),
          loc("u_material"), loc("u_power"), loc("u_globalAmbient"), loc("u_lightCount"), loc("u_lights"),
          loc("u_texCoordIndex"), loc("u_texture0"), loc("u_texture1"), loc("u_stageColor"),
          loc("u_stageAlpha"), loc("u_textureFactor"), loc("u_specularEnable"), loc("u_alphaTest"),
          loc("u_alphaFunc"), loc("u_alphaRef")};
    glUseProgram(program_);
    glUniform1i(u_.texture0, 0);
    glUniform1i(u_.texture1, 1);

    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    caps_.maxTextureSize = uint32_t(std::max(maxTexture, 1));

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &userBuffer_);
    glGenSamplers(kStages, samplers_.data());
    for (int i = 0; i < kStages; ++i) glBindSampler(GLuint(i), samplers_[size_t(i)]);
    glFrontFace(GL_CW);

    if (!BuildFrame(width, height)) {
        if (error) *error = "the off-screen frame could not be created";
        return false;
    }
    SetInitialStates();
    return true;
}

Device::~Device() {
    surface_.MakeCurrent();
    link_->device = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    if (samplers_[0]) glDeleteSamplers(kStages, samplers_.data());
    if (userBuffer_) glDeleteBuffers(1, &userBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (program_) glDeleteProgram(program_);
}

bool Device::MakeCurrent() { return surface_.MakeCurrent(); }

bool Device::BuildFrame(int width, int height) {
    if (width < 1 || height < 1) return false;
    if (!frameBuffer_) {
        glGenFramebuffers(1, &frameBuffer_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    width_ = width;
    height_ = height;
    // A new frame starts black with the far depth, as a freshly created back buffer would.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// The state a device has when created or reset.
void Device::SetInitialStates() {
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
    boundLayoutBuffer_ = ~0u;
    boundIndexBuffer_ = ~0u;
    drawnFormat_ = ~0u;
    boundTextures_.fill(~0u);
    fixedApplied_ = materialUploaded_ = stagesUploaded_ = frameBound_ = false;
    dirty_ = kDirtyAll;
}

bool Device::Reset(int width, int height) {
    if (width < 1 || height < 1) return false;
    MakeCurrent();
    if (!BuildFrame(width, height)) return false;
    inScene_ = false;
    SetInitialStates();
    return true;
}

bool Device::IsTextureFormatSupported(Format format) {
    GlTexelFormat gl{};
    return GlFormatOf(format, &gl);
}

void Device::SetRenderState(RenderState state, uint32_t value) {
    const size_t i = size_t(state);
    if (i >= renderStates_.size() || renderStates_[i] == value) return;
    renderStates_[i] = value;
    switch (state) {
        case RenderState::ZEnable:
        case RenderState::ZWriteEnable:
        case RenderState::ZFunc:
        case RenderState::FillMode:
        case RenderState::AlphaBlendEnable:
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
        case RenderState::CullMode: dirty_ |= kDirtyFixed; break;
        case RenderState::AlphaTestEnable:
        case RenderState::AlphaRef:
        case RenderState::AlphaFunc:
        case RenderState::SpecularEnable:
        case RenderState::TextureFactor: dirty_ |= kDirtyStages; break;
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
        case StageState::AddressU:
        case StageState::AddressV:
        case StageState::MagFilter:
        case StageState::MinFilter:
        case StageState::MipFilter: dirty_ |= kDirtySamplers; break;
        default: dirty_ |= kDirtyStages; break;
    }
}

uint32_t Device::GetTextureStageState(int stage, StageState state) const {
    if (stage < 0 || stage >= kStages || size_t(state) >= size_t(StageState::Count)) return 0;
    return stageStates_[size_t(stage)][size_t(state)];
}

void Device::SetTexture(int stage, Texture* texture) {
    if (stage < 0 || stage >= kStages || textures_[size_t(stage)] == texture) return;
    const bool wasBound = textures_[size_t(stage)] != nullptr;
    textures_[size_t(stage)] = texture;
    dirty_ |= kDirtyTextures;
    if (wasBound != (texture != nullptr)) dirty_ |= kDirtyStages;
}

Texture* Device::GetTexture(int stage) const {
    return stage >= 0 && stage < kStages ? textures_[size_t(stage)] : nullptr;
}

void Device::SetTransform(TransformKind kind, const Matrix& matrix) {
    if (size_t(kind) >= transforms_.size()) return;
    transforms_[size_t(kind)] = matrix;
    dirty_ |= kDirtyTransforms;
    if (kind == TransformKind::View) dirty_ |= kDirtyLights;
}

bool Device::SetViewport(const Viewport& viewport) {
    if (viewport.width == 0 || viewport.height == 0 || viewport.x >= uint32_t(width_) ||
        viewport.y >= uint32_t(height_))
        return false;
    viewport_ = viewport;
    viewport_.width = std::min(viewport.width, uint32_t(width_) - viewport.x);
    viewport_.height = std::min(viewport.height, uint32_t(height_) - viewport.y);
    dirty_ |= kDirtyViewport | kDirtyTransforms;
    return true;
}

bool Device::SetLight(int index, const Light& light) {
    if (index < 0 || index >= kLightSlots) return false;
    lights_[size_t(index)] = light;
    lightSet_[size_t(index)] = true;
    dirty_ |= kDirtyLights;
    return true;
}

bool Device::GetLight(int index, Light* light) const {
    if (index < 0 || index >= kLightSlots || !lightSet_[size_t(index)] || !light) return false;
    *light = lights_[size_t(index)];
    return true;
}

bool Device::LightEnable(int index, bool enable) {
    if (index < 0 || index >= kLightSlots) return false;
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
    material_ = material;
    dirty_ |= kDirtyMaterial;
}

bool Device::Clear(uint32_t flags, Color color, float z, uint32_t stencil) {
    GLbitfield mask = 0;
    if (flags & clear::Target) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & clear::ZBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & clear::Stencil) mask |= GL_STENCIL_BUFFER_BIT;
    if (!mask) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(viewport_.x), GLint(uint32_t(height_) - viewport_.y - viewport_.height),
              GLsizei(viewport_.width), GLsizei(viewport_.height));
    // Clearing ignores the write masks.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    float c[4];
    ToFloat4(color, c);
    glClearColor(c[0], c[1], c[2], 1.0f);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(GLint(stencil & 0xFF));
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    dirty_ |= kDirtyFixed;
    fixedApplied_ = false;  // the write masks changed
    return true;
}

bool Device::BeginScene() {
    if (inScene_) return false;
    inScene_ = true;
    counters_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    return true;
}

bool Device::EndScene() {
    if (!inScene_) return false;
    inScene_ = false;
    return true;
}

bool Device::Present() {
    if (surface_.HasWindow()) {
        const Size target = surface_.FramebufferSize();
        if (target.width > 0 && target.height > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface_.WindowFramebuffer());
            const bool same = target.width == width_ && target.height == height_;
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT,
                              same ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        }
    } else {
        glFlush();
    }
    surface_.PresentFrame();
    frameBound_ = false;  // the window's owner may bind its own framebuffer before the next frame
    return true;
}

std::unique_ptr<Texture> Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, Format format,
                                               Pool pool) {
    if (width == 0 || height == 0 || width > caps_.maxTextureSize || height > caps_.maxTextureSize ||
        !IsTextureFormatSupported(format))
        return nullptr;
    uint32_t full = 1;
    while ((std::max(width, height) >> full) > 0) ++full;
    if (levels == 0 || levels > full) levels = full;
    return std::unique_ptr<Texture>(new Texture(link_, width, height, levels, format, pool));
}

std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(uint32_t bytes, uint32_t usageFlags, uint32_t format,
                                                         Pool pool) {
    if (bytes == 0) return nullptr;
    return std::unique_ptr<VertexBuffer>(new VertexBuffer(link_, bytes, usageFlags, format, pool));
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(uint32_t bytes, uint32_t usageFlags, IndexFormat format,
                                                       Pool pool) {
    if (bytes == 0) return nullptr;
    return std::unique_ptr<IndexBuffer>(new IndexBuffer(link_, bytes, usageFlags, format, pool));
}

void Device::SetVertexFormat(uint32_t format) {
    if (vertexFormat_ == format) return;
    vertexFormat_ = format;
}

void Device::SetStreamSource(VertexBuffer* buffer, uint32_t stride) {
    stream_ = buffer;
    streamStride_ = stride;
}

void Device::SetIndices(IndexBuffer* buffer, uint32_t baseVertex) {
    indices_ = buffer;
    baseVertex_ = baseVertex;
}

void Device::ForgetTexture(const Texture* texture) {
    for (auto& t : textures_)
        if (t == texture) {
            t = nullptr;
            dirty_ |= kDirtyTextures | kDirtyStages;
        }
}

void Device::ForgetBuffer(const GpuBuffer* buffer) {
    if (stream_ == buffer) stream_ = nullptr;
    if (indices_ == buffer) indices_ = nullptr;
    if (boundLayoutBuffer_ == buffer->GlName()) boundLayoutBuffer_ = ~0u;
    if (boundIndexBuffer_ == buffer->GlName()) boundIndexBuffer_ = ~0u;
}

void Device::ApplyFixedState() {
    const auto rs = [this](RenderState s) { return renderStates_[size_t(s)]; };
    const std::array<uint32_t, 8> fixed = {rs(RenderState::ZEnable),   rs(RenderState::ZFunc),
                                           rs(RenderState::ZWriteEnable), rs(RenderState::AlphaBlendEnable),
                                           rs(RenderState::SrcBlend),  rs(RenderState::DestBlend),
                                           rs(RenderState::CullMode),  rs(RenderState::FillMode)};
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
    // The back buffer has no alpha (32-bit colour with an unused byte): alpha stays 1.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    if (rs(RenderState::AlphaBlendEnable)) {
        glEnable(GL_BLEND);
        glBlendFunc(GlBlend(rs(RenderState::SrcBlend)), GlBlend(rs(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
    switch (CullMode(rs(RenderState::CullMode))) {
        case CullMode::None: glDisable(GL_CULL_FACE); break;
        case CullMode::Clockwise:  // clockwise faces are GL's front faces here
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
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
    const Matrix& world = transforms_[size_t(TransformKind::World)];
    const Matrix& view = transforms_[size_t(TransformKind::View)];
    const Matrix worldView = world * view;
    glUniformMatrix4fv(u_.worldView, 1, GL_FALSE, worldView.Data());
    glUniformMatrix4fv(u_.projection, 1, GL_FALSE, transforms_[size_t(TransformKind::Projection)].Data());
    // Normals go through the inverse transpose of world x view, unnormalised unless asked for.
    const float* m = worldView.Data();
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], k = m[10];
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    float normal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (std::fabs(det) > 1e-20) {
        const double inv[9] = {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
                               (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
                               (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
        // For row vectors n' = n * transpose(inverse(WV)); as a column-vector matrix that is inverse(WV),
        // which inv holds row-major, so it uploads with the transpose flag.
        for (int i = 0; i < 9; ++i) normal[i] = float(inv[i]);
    }
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_TRUE, normal);
    glUniform4f(u_.viewport, float(viewport_.x), float(viewport_.y), float(viewport_.width),
                float(viewport_.height));
    glUniform2f(u_.depthRange, viewport_.minZ, viewport_.maxZ);
    // Half a pixel right, a little under half a pixel down (see the shader), in clip units.
    glUniform2f(u_.pixelOffset, 1.0f / float(viewport_.width), -2.0f * (0.5f - 1.0f / 64.0f) / float(viewport_.height));
}

void Device::ApplyLights() {
    float packed[kMaxLights * kLightVec4s * 4] = {};
    const Matrix& view = transforms_[size_t(TransformKind::View)];
    int count = 0;
    for (int i = 0; i < kLightSlots && count < kMaxLights; ++i) {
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
        p[24] = std::cos(l.theta * 0.5f); p[25] = std::cos(l.phi * 0.5f);
        ++count;
    }
    glUniform1i(u_.lightCount, count);
    if (count) glUniform4fv(u_.lights, count * kLightVec4s, packed);
}

void Device::ApplyMaterial() {
    const auto rs = [this](RenderState s) { return renderStates_[size_t(s)]; };
    MaterialUniforms m{};
    m.flags[0] = rs(RenderState::Lighting) ? 1 : 0;
    m.flags[1] = rs(RenderState::NormalizeNormals) ? 1 : 0;
    m.flags[2] = rs(RenderState::LocalViewer) ? 1 : 0;
    const bool colorVertex = rs(RenderState::ColorVertex) != 0;
    auto source = [&](RenderState s) { return colorVertex ? GLint(rs(s)) : 0; };
    m.sources[0] = source(RenderState::DiffuseMaterialSource);
    m.sources[1] = source(RenderState::AmbientMaterialSource);
    m.sources[2] = source(RenderState::SpecularMaterialSource);
    m.sources[3] = source(RenderState::EmissiveMaterialSource);
    Put(m.colors, material_.diffuse);
    Put(m.colors + 4, material_.ambient);
    Put(m.colors + 8, material_.specular);
    Put(m.colors + 12, material_.emissive);
    m.power = material_.power;
    ToFloat4(rs(RenderState::Ambient), m.ambient);
    // Callers re-apply the standard states before every draw; upload only what really changed.
    if (materialUploaded_ && std::memcmp(&m, &lastMaterial_, sizeof m) == 0) return;
    const MaterialUniforms& old = lastMaterial_;
    const bool all = !materialUploaded_;
    if (all || std::memcmp(m.flags, old.flags, sizeof m.flags) != 0) {
        glUniform1i(u_.lighting, m.flags[0]);
        glUniform1i(u_.normalize, m.flags[1]);
        glUniform1i(u_.localViewer, m.flags[2]);
    }
    if (all || std::memcmp(m.sources, old.sources, sizeof m.sources) != 0)
        glUniform4iv(u_.materialSource, 1, m.sources);
    if (all || std::memcmp(m.colors, old.colors, sizeof m.colors) != 0) glUniform4fv(u_.material, 4, m.colors);
    if (all || m.power != old.power) glUniform1f(u_.power, m.power);
    if (all || std::memcmp(m.ambient, old.ambient, sizeof m.ambient) != 0) glUniform4fv(u_.globalAmbient, 1, m.ambient);
    lastMaterial_ = m;
    materialUploaded_ = true;
}

void Device::ApplyStages() {
    StageUniforms u{};
    for (int s = 0; s < kStages; ++s) {
        const auto& st = stageStates_[size_t(s)];
        u.color[s * 4] = GLint(st[size_t(StageState::ColorOp)]);
        u.color[s * 4 + 1] = GLint(st[size_t(StageState::ColorArg1)]);
        u.color[s * 4 + 2] = GLint(st[size_t(StageState::ColorArg2)]);
        u.color[s * 4 + 3] = textures_[size_t(s)] ? 1 : 0;
        u.alpha[s * 4] = GLint(st[size_t(StageState::AlphaOp)]);
        u.alpha[s * 4 + 1] = GLint(st[size_t(StageState::AlphaArg1)]);
        u.alpha[s * 4 + 2] = GLint(st[size_t(StageState::AlphaArg2)]);
        u.texCoord[s] = GLint(st[size_t(StageState::TexCoordIndex)] & 0xFFFF);
    }
    ToFloat4(renderStates_[size_t(RenderState::TextureFactor)], u.factor);
    u.flags[0] = renderStates_[size_t(RenderState::SpecularEnable)] ? 1 : 0;
    u.flags[1] = renderStates_[size_t(RenderState::AlphaTestEnable)] ? 1 : 0;
    u.flags[2] = GLint(renderStates_[size_t(RenderState::AlphaFunc)]);
    u.alphaRef = float(renderStates_[size_t(RenderState::AlphaRef)] & 0xFF);
    if (stagesUploaded_ && std::memcmp(&u, &lastStages_, sizeof u) == 0) return;
    const StageUniforms& old = lastStages_;
    const bool all = !stagesUploaded_;
    if (all || std::memcmp(u.color, old.color, sizeof u.color) != 0) glUniform4iv(u_.stageColor, kStages, u.color);
    if (all || std::memcmp(u.alpha, old.alpha, sizeof u.alpha) != 0) glUniform4iv(u_.stageAlpha, kStages, u.alpha);
    if (all || std::memcmp(u.texCoord, old.texCoord, sizeof u.texCoord) != 0)
        glUniform2i(u_.texCoordIndex, u.texCoord[0], u.texCoord[1]);
    if (all || std::memcmp(u.factor, old.factor, sizeof u.factor) != 0) glUniform4fv(u_.textureFactor, 1, u.factor);
    if (all || u.flags[0] != old.flags[0]) glUniform1i(u_.specularEnable, u.flags[0]);
    if (all || u.flags[1] != old.flags[1]) glUniform1i(u_.alphaTest, u.flags[1]);
    if (all || u.flags[2] != old.flags[2]) glUniform1i(u_.alphaFunc, u.flags[2]);
    if (all || u.alphaRef != old.alphaRef) glUniform1f(u_.alphaRef, u.alphaRef);
    lastStages_ = u;
    stagesUploaded_ = true;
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
    const bool magLinear = TextureFilter(st[size_t(StageState::MagFilter)]) >= TextureFilter::Linear;
    const bool minLinear = TextureFilter(st[size_t(StageState::MinFilter)]) >= TextureFilter::Linear;
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    switch (TextureFilter(st[size_t(StageState::MipFilter)])) {
        case TextureFilter::Point: minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
        case TextureFilter::None: break;
        default: minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
}

void Device::BindVertexLayout(uint32_t buffer, uint32_t stride, uint32_t byteOffset) {
    const uint32_t format = vertexFormat_;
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
    offset = rhw ? 16 : 12;
    auto optional = [&](GLuint index, bool present, GLint size, GLenum type, GLboolean normalized, uint32_t bytes,
                        float d0, float d1, float d2, float d3) {
        if (present) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized, GLsizei(stride), at(offset));
            offset += bytes;
        } else {
            glDisableVertexAttribArray(index);
            glVertexAttrib4f(index, d0, d1, d2, d3);
        }
    };
    optional(1, format & vertex_format::Normal, 3, GL_FLOAT, GL_FALSE, 12, 0, 0, 0, 0);
    optional(2, format & vertex_format::Diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 1, 1, 1, 1);
    optional(3, format & vertex_format::Specular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4, 0, 0, 0, 0);
    const uint32_t sets = (format & vertex_format::TexCountMask) >> vertex_format::TexCountShift;
    optional(4, sets >= 1, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 0);
    optional(5, sets >= 2, 2, GL_FLOAT, GL_FALSE, 8, 0, 0, 0, 0);
}

// A stride below the vertex size would make GL read the last vertex past the end of its buffer.
bool Device::StrideHoldsFormat(uint32_t stride) const {
    const uint32_t size = VertexSize(vertexFormat_);
    return size != 0 && stride >= size;
}

bool Device::PrepareDraw(uint32_t stride, uint32_t byteOffset, uint32_t buffer) {
    if (!StrideHoldsFormat(stride)) return false;
    if (!frameBound_) {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        frameBound_ = true;
    }
    if (dirty_ & kDirtyFixed) ApplyFixedState();
    if (dirty_ & kDirtyViewport) {
        glViewport(GLint(viewport_.x), GLint(uint32_t(height_) - viewport_.y - viewport_.height),
                   GLsizei(viewport_.width), GLsizei(viewport_.height));
        glDepthRange(viewport_.minZ, viewport_.maxZ);
    }
    if (dirty_ & kDirtyTransforms) ApplyTransforms();
    if (dirty_ & kDirtyLights) ApplyLights();
    if (dirty_ & kDirtyMaterial) ApplyMaterial();
    if (dirty_ & kDirtyStages) ApplyStages();
    if (dirty_ & kDirtySamplers)
        for (int s = 0; s < kStages; ++s) ApplySamplers(s);
    if (dirty_ & kDirtyTextures) {
        for (int s = 0; s < kStages; ++s) {
            const uint32_t name = textures_[size_t(s)] ? textures_[size_t(s)]->GlName() : 0;
            if (boundTextures_[size_t(s)] == name) continue;
            boundTextures_[size_t(s)] = name;
            glActiveTexture(GL_TEXTURE0 + GLenum(s));
            glBindTexture(GL_TEXTURE_2D, name);
        }
    }
    dirty_ = 0;
    if (drawnFormat_ != vertexFormat_) {
        drawnFormat_ = vertexFormat_;
        glUniform1i(u_.pretransformed, (vertexFormat_ & vertex_format::PositionRhw) ? 1 : 0);
        glUniform4i(u_.hasAttribute, (vertexFormat_ & vertex_format::Normal) ? 1 : 0,
                    (vertexFormat_ & vertex_format::Diffuse) ? 1 : 0,
                    (vertexFormat_ & vertex_format::Specular) ? 1 : 0, 0);
    }
    BindVertexLayout(buffer, stride, byteOffset);
    return true;
}

bool Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    if (!stream_ || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(streamStride_)) return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    const uint64_t held = stream_->SizeInBytes() / streamStride_;
    if (count > held || startVertex > held - count) return false;
    if (!PrepareDraw(streamStride_, 0, stream_->GlName())) return false;
    glDrawArrays(GlPrimitive(type), GLint(startVertex), GLsizei(count));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

bool Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                  uint32_t primitiveCount) {
    (void)minIndex;
    (void)vertexCount;
    if (!stream_ || !indices_ || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(streamStride_))
        return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    const uint32_t indexBytes = indices_->GetIndexFormat() == IndexFormat::Index16 ? 2 : 4;
    if (count > kMaxDrawVertices || (uint64_t(startIndex) + count) * indexBytes > indices_->SizeInBytes()) return false;
    // Every index, moved by the base vertex, must name a vertex the stream holds; GL would read past it.
    const uint64_t held = stream_->SizeInBytes() / streamStride_;
    if (uint64_t(baseVertex_) + HighestIndex(*indices_, startIndex, uint32_t(count)) >= held) return false;
    if (!PrepareDraw(streamStride_, 0, stream_->GlName())) return false;
    if (boundIndexBuffer_ != indices_->GlName()) {
        boundIndexBuffer_ = indices_->GlName();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boundIndexBuffer_);
    }
    glDrawElementsBaseVertex(GlPrimitive(type), GLsizei(count),
                             indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(uintptr_t(startIndex) * indexBytes), GLint(baseVertex_));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

bool Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    if (!vertices || !ValidPrimitive(type) || primitiveCount == 0 || !StrideHoldsFormat(stride)) return false;
    const uint64_t count = VertexCount(type, primitiveCount);
    if (count > kMaxDrawVertices || count * stride > 0xFFFFFFFFu) return false;
    const uint32_t bytes = uint32_t(count * stride);
    glBindBuffer(GL_COPY_WRITE_BUFFER, userBuffer_);
    if (bytes > userBufferSize_) userBufferSize_ = std::max(bytes, 64u * 1024u);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(userBufferSize_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(bytes), vertices);
    boundLayoutBuffer_ = ~0u;  // same GL name, fresh storage: give the pointers again
    stream_ = nullptr;
    if (!PrepareDraw(stride, 0, userBuffer_)) return false;
    glDrawArrays(GlPrimitive(type), 0, GLsizei(count));
    ++counters_.drawCalls;
    counters_.primitives += primitiveCount;
    return true;
}

bool Device::ReadFrame(std::vector<Color>* pixels) const {
    if (!pixels) return false;
    const size_t row = size_t(width_);
    pixels->assign(row * size_t(height_), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
    // GL's rows run bottom-up; ours run top-down.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels->begin() + long(size_t(y) * row), pixels->begin() + long(size_t(y + 1) * row),
                         pixels->begin() + long(size_t(height_ - 1 - y) * row));
    return true;
}

Color Device::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    Color c = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &c);
    return c;
}

}  // namespace gfx
