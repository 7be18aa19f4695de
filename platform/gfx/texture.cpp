/*
 * Keeps a texture's texels in a GL texture object and lets the CPU read or replace them by lock,
 * by whole-level write or by box-filtered mip generation. No lasting copy stays in memory: a lock
 * fills its level's texels vector, and unlocking uploads that vector unless the lock was
 * read-only, then frees it. After construction every upload goes through UploadTexels, which first
 * has the device draw the triangles it holds back. The link tells whether the device still exists;
 * once it is gone, downloads yield zeros and uploads do nothing.
 */
#include "platform/gfx/texture.h"

#include <algorithm>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"

namespace gfx {

// Rows and levels are sized from this with no padding, which is why the GL pack and unpack
// alignments are set to 1 before transfers. An unlisted format gives 0.
uint32_t BytesPerTexel(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8: return 4;
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4: return 2;
        case Format::A8: return 1;
        default: return 0;
    }
}

// The GL_BGRA types ending in _REV put blue in the lowest bits of the texel, the layout Unpack and
// Pack also assume. An unlisted format returns false and leaves out untouched.
bool GlFormatOf(Format format, GlTexelFormat* out) {
    switch (format) {
        case Format::A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false}; return true;
        // The X formats store whatever their unused bits hold; the constructor's alpha swizzle
        // makes them sample as opaque.
        case Format::X8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true, false}; return true;
        case Format::R5G6B5: *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true, false}; return true;
        case Format::A1R5G5B5: *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false, false}; return true;
        case Format::X1R5G5B5: *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true, false}; return true;
        case Format::A4R4G4B4: *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false}; return true;
        // Kept in the red channel and sampled as black with that alpha (see the swizzle below).
        case Format::A8: *out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, true}; return true;
        default: return false;
    }
}

// Needs at least one level: levels_[0] sizes the zero band, and levels - 1 would wrap round at
// zero.
Texture::Texture(DeviceLinkPtr link, uint32_t width, uint32_t height, uint32_t levels, Format format, Pool pool)
    : link_(std::move(link)), format_(format), pool_(pool) {
    for (uint32_t i = 0; i < levels; ++i) {
        Level level;
        // Sizes halve per level but stop at 1, so 32x4 goes 16x2, 8x1, 4x1.
        level.width = std::max(1u, width >> i);
        level.height = std::max(1u, height >> i);
        levels_.push_back(std::move(level));
    }
    GlTexelFormat gl{};
    GlFormatOf(format, &gl);
    glGenTextures(1, &name_);
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new texture reads as zeros, like the old managed textures. The zeros go up a band of rows at a
    // time: a whole level's worth would be a large passing allocation for every picture loaded.
    constexpr size_t kZeroBandBytes = 64 * 1024;
    const size_t rowBytes = size_t(levels_[0].width) * BytesPerTexel(format);
    // A 1024-wide 4-byte texture has 4096-byte rows, so a band is 16 rows. A 32x24 one would fit
    // 512 rows and is clamped to 24, while a row longer than the band still gets one row. The
    // inner max avoids dividing by zero.
    const uint32_t bandRows = uint32_t(std::clamp<size_t>(kZeroBandBytes / std::max<size_t>(rowBytes, 1), 1,
                                                          levels_[0].height));
    std::vector<uint8_t> zeros(rowBytes * bandRows, 0);
    for (uint32_t i = 0; i < levels; ++i) {
        const Level& l = levels_[i];
        // The null pointer only allocates the level; its content is undefined until the bands
        // below fill it.
        glTexImage2D(GL_TEXTURE_2D, GLint(i), gl.internalFormat, GLsizei(l.width), GLsizei(l.height), 0, gl.format,
                     gl.type, nullptr);
        for (uint32_t row = 0; row < l.height; row += bandRows) {
            glTexSubImage2D(GL_TEXTURE_2D, GLint(i), 0, GLint(row), GLsizei(l.width),
                            GLsizei(std::min(bandRows, l.height - row)), gl.format, gl.type, zeros.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit, a chain that stops short of 1x1 would be incomplete under a mipmapping
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
    if (gl.opaque) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    if (gl.alphaOnly) {
        const GLint black[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, black);
    }
    if (pool_ == Pool::Default) ++link_->defaultPoolObjects;
}

// The pool count is balanced even after the device has gone, but GL is touched only while it
// exists. The device forgets the texture before the name is deleted.
Texture::~Texture() {
    if (pool_ == Pool::Default) --link_->defaultPoolObjects;
    if (link_->device) {
        link_->device->ForgetTexture(this);
        glDeleteTextures(1, &name_);
    }
}

uint32_t Texture::Width(uint32_t level) const { return level < levels_.size() ? levels_[level].width : 0; }
uint32_t Texture::Height(uint32_t level) const { return level < levels_.size() ? levels_[level].height : 0; }

// Does not check the level; callers must. Widening the width first keeps the product out of 32-bit
// arithmetic.
size_t Texture::LevelBytes(uint32_t level) const {
    const Level& l = levels_[level];
    return size_t(l.width) * l.height * BytesPerTexel(format_);
}

void Texture::Download(uint32_t level, std::vector<uint8_t>& texels) const {
    texels.assign(LevelBytes(level), 0);
    if (!link_->device) return;
    GlTexelFormat gl{};
    GlFormatOf(format_, &gl);
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    // With the default alignment of 4, a 3-texel A8 row would take 4 bytes and the read would run
    // past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, GLint(level), gl.format, gl.type, texels.data());
}

// Refuses a level that is already locked. The returned bits point into the level's own vector and
// stay valid only until UnlockRect. A lock with both Discard and ReadOnly still downloads, since
// its caller means to read.
bool Texture::LockRect(uint32_t level, LockedRect* out, uint32_t lockFlags) {
    if (level >= levels_.size() || levels_[level].locked || !out) return false;
    Level& l = levels_[level];
    // A discarding lock rewrites the level whole: reading it back first would only stall on the
    // rasteriser and copy texels that are thrown away.
    if ((lockFlags & lock::Discard) && !(lockFlags & lock::ReadOnly))
        l.texels.assign(LevelBytes(level), 0);
    else
        Download(level, l.texels);
    l.locked = true;
    l.readOnly = (lockFlags & lock::ReadOnly) != 0;
    out->pitch = int(l.width * BytesPerTexel(format_));
    out->bits = l.texels.data();
    return true;
}

bool Texture::UnlockRect(uint32_t level) {
    if (level >= levels_.size() || !levels_[level].locked) return false;
    Level& l = levels_[level];
    l.locked = false;
    // Changes made under a read-only lock are dropped here.
    if (!l.readOnly) Upload(level);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(l.texels);
    return true;
}

// Expects LevelBytes(level) bytes in tightly packed rows. A locked level is refused because its
// unlock could overwrite what was written here.
bool Texture::WriteLevel(uint32_t level, const void* texels) {
    if (level >= levels_.size() || levels_[level].locked || !texels) return false;
    UploadTexels(level, texels);
    return true;
}

void Texture::Upload(uint32_t level) { UploadTexels(level, levels_[level].texels.data()); }

void Texture::UploadTexels(uint32_t level, const void* texels) {
    if (!link_->device) return;
    // Triangles the device holds back may sample these texels as they were.
    link_->device->DrawJoined();
    GlTexelFormat gl{};
    GlFormatOf(format_, &gl);
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Level& l = levels_[level];
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), gl.format, gl.type, texels);
}

namespace {

// One texel as four 8-bit channels (B, G, R, A order) and back, for the box filter.
void Unpack(Format format, const uint8_t* p, uint32_t c[4]) {
    if (BytesPerTexel(format) == 4) {
        for (int i = 0; i < 4; ++i) c[i] = p[i];
        return;
    }
    if (BytesPerTexel(format) == 1) {
        c[0] = c[1] = c[2] = 0;
        c[3] = p[0];
        return;
    }
    const uint32_t w = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    switch (format) {
        case Format::R5G6B5:
            // Channels widen by shifting alone, so a 5-bit 31 becomes 248, not 255. Pack shifts
            // the same amount back, so a block of one colour keeps its exact value.
            c[0] = (w & 31) << 3; c[1] = ((w >> 5) & 63) << 2; c[2] = ((w >> 11) & 31) << 3; c[3] = 255;
            break;
        case Format::A4R4G4B4:
            c[0] = (w & 15) << 4; c[1] = ((w >> 4) & 15) << 4; c[2] = ((w >> 8) & 15) << 4; c[3] = ((w >> 12) & 15) << 4;
            break;
        default:  // 1-5-5-5
            c[0] = (w & 31) << 3; c[1] = ((w >> 5) & 31) << 3; c[2] = ((w >> 10) & 31) << 3; c[3] = (w >> 15) ? 255 : 0;
            break;
    }
}

void Pack(Format format, const uint32_t c[4], uint8_t* p) {
    if (BytesPerTexel(format) == 4) {
        for (int i = 0; i < 4; ++i) p[i] = uint8_t(c[i]);
        return;
    }
    if (BytesPerTexel(format) == 1) {
        p[0] = uint8_t(c[3]);
        return;
    }
    uint32_t w = 0;
    switch (format) {
        case Format::R5G6B5: w = (c[0] >> 3) | ((c[1] >> 2) << 5) | ((c[2] >> 3) << 11); break;
        case Format::A4R4G4B4: w = (c[0] >> 4) | ((c[1] >> 4) << 4) | ((c[2] >> 4) << 8) | ((c[3] >> 4) << 12); break;
        // Alpha is set when at least half the block is opaque: two of four texels average to 128
        // and set the bit, one averages to 64 and clears it.
        default: w = (c[0] >> 3) | ((c[1] >> 3) << 5) | ((c[2] >> 3) << 10) | (c[3] >= 128 ? 0x8000u : 0u); break;
    }
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}

}  // namespace

// Each level is filtered from the one above it, starting from level 0 as GL holds it, and replaces
// what the lower levels held. No level may be locked meanwhile, as the lower levels' texels
// vectors serve as scratch space and are freed.
void Texture::GenerateMipLevels() {
    const uint32_t texel = BytesPerTexel(format_);
    if (levels_.size() < 2) return;
    std::vector<uint8_t> above;
    Download(0, above);
    for (size_t i = 1; i < levels_.size(); ++i) {
        // A copy, so the swap below lends it the source texels without touching the stored level.
        Level src = levels_[i - 1];
        src.texels.swap(above);
        Level& dst = levels_[i];
        dst.texels.assign(LevelBytes(uint32_t(i)), 0);
        for (uint32_t y = 0; y < dst.height; ++y) {
            for (uint32_t x = 0; x < dst.width; ++x) {
                uint32_t sum[4] = {0, 0, 0, 0};
                for (uint32_t k = 0; k < 4; ++k) {
                    // Bit 0 of k picks the column and bit 1 the row of the 2x2 block. The clamp
                    // repeats the edge when a side is already 1: from a 4x1 source both rows read
                    // row 0.
                    const uint32_t sx = std::min(src.width - 1, x * 2 + (k & 1));
                    const uint32_t sy = std::min(src.height - 1, y * 2 + (k >> 1));
                    uint32_t c[4];
                    Unpack(format_, &src.texels[(size_t(sy) * src.width + sx) * texel], c);
                    for (int j = 0; j < 4; ++j) sum[j] += c[j];
                }
                // Adding 2 rounds to nearest: a sum of 1019 gives 255 rather than 254.
                for (int j = 0; j < 4; ++j) sum[j] = (sum[j] + 2) / 4;
                Pack(format_, sum, &dst.texels[(size_t(y) * dst.width + x) * texel]);
            }
        }
        // Must come before the swap, since Upload reads dst.texels.
        Upload(uint32_t(i));
        above.swap(dst.texels);  // this level is the next one's source
        std::vector<uint8_t>().swap(dst.texels);
    }
}

}  // namespace gfx
