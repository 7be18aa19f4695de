#pragma once
// A 2D texture with its mip levels. LockRect hands out a copy of the level in memory (pitch = width x texel
// size), read back from the GL texture; UnlockRect uploads it and lets the copy go, so the texels are kept
// once, by the driver, and not twice. Texels are in the format's own layout: A8R8G8B8 is B, G, R, A in
// memory; the 16-bit formats are little-endian words; A8 is one byte of alpha, sampled as black.
#include <cstdint>
#include <vector>

#include "platform/gfx/device_link.h"
#include "platform/gfx/gfx_types.h"

namespace gfx {

struct LockedRect {
    int pitch = 0;
    void* bits = nullptr;
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    Format GetFormat() const { return format_; }
    Pool GetPool() const { return pool_; }
    uint32_t LevelCount() const { return static_cast<uint32_t>(levels_.size()); }
    uint32_t Width(uint32_t level = 0) const;
    uint32_t Height(uint32_t level = 0) const;

    // False for a level out of range or a level already locked.
    bool LockRect(uint32_t level, LockedRect* out, uint32_t lockFlags = 0);
    bool UnlockRect(uint32_t level);
    // Replaces a whole level with texels in the format's layout, rows without padding, straight from the
    // caller's memory: no copy of the level is read back or kept. False for a level out of range or locked.
    bool WriteLevel(uint32_t level, const void* texels);

    // Fills levels 1.. from level 0 by 2x2 box filtering, and uploads them.
    void GenerateMipLevels();

    uint32_t GlName() const { return name_; }

private:
    friend class Device;
    struct Level {
        uint32_t width, height;
        std::vector<uint8_t> texels;  // only while locked
        bool locked = false;
        bool readOnly = false;
    };
    Texture(DeviceLinkPtr link, uint32_t width, uint32_t height, uint32_t levels, Format format, Pool pool);
    void Upload(uint32_t level);
    void UploadTexels(uint32_t level, const void* texels);
    void Download(uint32_t level, std::vector<uint8_t>& texels) const;
    size_t LevelBytes(uint32_t level) const;

    DeviceLinkPtr link_;
    Format format_;
    Pool pool_;
    uint32_t name_ = 0;
    std::vector<Level> levels_;
};

// Uploads bind on a unit of their own so the stage bindings the device tracks stay put.
constexpr unsigned kUploadTextureUnit = 2;

// The GL upload triple of a texture format, or false for a format we cannot create.
struct GlTexelFormat {
    int internalFormat;
    unsigned format;
    unsigned type;
    bool opaque;  // the format has no alpha: sampling gives alpha 1
    bool alphaOnly;  // one byte of alpha: sampling gives black with that alpha
};
bool GlFormatOf(Format format, GlTexelFormat* out);

}  // namespace gfx
